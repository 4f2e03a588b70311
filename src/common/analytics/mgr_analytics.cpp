#include "common/analytics/mgr_analytics.h"

#include <ctime>
#include <fstream>
#include <string>

#include "base/durable_write.h"
#include "common/log/log.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

int64_t clockSeconds() {
    if (platform::Runtime* rt = platform::Runtime::current()) return rt->clockSeconds();
    return static_cast<int64_t>(std::time(nullptr));
}

// True when the file exists and its last byte is not a line end: an earlier append was torn.
bool endsMidLine(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}

}  // namespace

std::optional<std::filesystem::path> MgrAnalytics::filePath() const {
    if (!platform::hasCurrent()) return std::nullopt;
    return platform::current().files().pathFor(platform::FileArea::Documents, std::string(FILE_NAME));
}

bool MgrAnalytics::logEvent(std::string_view event, const Json& params) {
    const auto path = filePath();
    if (!path) {
        log.error("mgr_analytics.logEvent no documents area for", event);
        return false;
    }
    Json record = Json::object();
    record["time"] = clockSeconds();
    record["event"] = std::string(event);
    record["params"] = params.is_object() ? params : Json::object();
    // The torn line of an interrupted append stays a line of its own; readers skip it.
    std::string line = endsMidLine(*path) ? "\n" : "";
    line += record.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    if (!appendFileDurably(*path, line)) {
        log.error("mgr_analytics.logEvent cannot write", path->string(), event);
        return false;
    }
    return true;
}

}  // namespace sluice

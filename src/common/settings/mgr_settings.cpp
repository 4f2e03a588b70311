#include "common/settings/mgr_settings.h"

#include <ctime>
#include <system_error>

#include "base/data_file.h"
#include "base/durable_write.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/toolkit/safe_call.h"
#include "platform/app/platform.h"
#include "platform/files/file_areas.h"

namespace sluice {
namespace {

// A free name beside the bad file: settings.jsn.bad-<unix time>, with -2, -3 ... on a clash.
std::filesystem::path quarantineName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".bad-" + std::to_string(std::time(nullptr));
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Moves an undecodable settings file out of the way, so the first save cannot overwrite
// progress that a person might still recover by hand.
void quarantine(const std::filesystem::path& file, std::string_view reason) {
    const auto kept = quarantineName(file);
    std::error_code ec;
    std::filesystem::rename(file, kept, ec);
    if (ec) {
        log.error("mgr_settings.load " + file.string() + " " + std::string(reason) +
                  "; it could not be moved aside (" + ec.message() + "), starting with empty settings");
        return;
    }
    log.error("mgr_settings.load " + file.string() + " " + std::string(reason) + "; kept as " +
              kept.string() + ", starting with empty settings");
}

}  // namespace

std::optional<std::filesystem::path> MgrSettings::settingsPath() const {
    if (!platform::hasCurrent()) return std::nullopt;
    return platform::current().files().pathFor(platform::FileArea::Documents, std::string(FILE_NAME));
}

void MgrSettings::load() {
    settings_ = Json::object();
    if (const auto path = settingsPath()) {
        std::error_code ec;
        if (std::filesystem::exists(*path, ec)) {
            auto bytes = platform::FileAreas::readFile(*path);
            if (!bytes) {
                quarantine(*path, "cannot be read");
            } else if (auto value = decodeJsonText(unwrapDataFile(std::move(*bytes)), failureLogSink()); !value) {
                quarantine(*path, "does not decode");
            } else if (!value->is_object()) {
                quarantine(*path, "does not hold a JSON object");
            } else {
                settings_ = std::move(*value);
            }
        }
    }

    auto defaults = mgr_res.readObjfromFile(DEFAULTS_NAME);
    if (defaults && defaults->is_object()) {
        defsettings_ = std::move(*defaults);
    } else {
        log.error("mgr_settings.load no res/dat/defsettings.jsn is nil");
        defsettings_ = Json::object();
    }
}

std::optional<Json> MgrSettings::get(std::string_view key) const {
    if (const auto it = settings_.find(key); it != settings_.end()) return *it;
    return getDefault(key);
}

std::optional<Json> MgrSettings::getDefault(std::string_view key) const {
    if (const auto it = defsettings_.find(key); it != defsettings_.end()) return *it;
    return std::nullopt;
}

void MgrSettings::set(std::string_view key, std::optional<Json> value) {
    if (!value || value->is_null()) {
        if (const auto it = settings_.find(key); it != settings_.end()) settings_.erase(it);
    } else {
        settings_[std::string(key)] = std::move(*value);
    }
    save();
}

bool MgrSettings::save() {
    const auto path = settingsPath();
    if (!path) return false;
    std::string text = settings_.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (!cfg.flag("debug") && cfg.flag("settings_compressed")) text = wrapDataFile(text);
    if (writeFileDurably(*path, text)) return true;
    log.error("mgr_settings.save cannot write " + path->string() + "; the change is kept in memory only");
    return false;
}

void MgrSettings::reset() {
    settings_ = Json::object();
    defsettings_ = Json::object();
}

}  // namespace sluice

/*
 * Reads and writes whole files for the toolkit. Loads go through loadStringfromFile and writes end
 * in saveStringtoFile, so JSON saves and copies get the same durable replacement as plain text.
 */
#include <fstream>
#include <system_error>

#include "base/data_file.h"
#include "base/durable_write.h"
#include "common/toolkit/safe_call.h"
#include "common/toolkit/sptools.h"
#include "platform/files/file_areas.h"

namespace sluice {

std::optional<std::string> SpTools::loadStringfromFile(const std::filesystem::path& path) const {
    if (path.empty()) return std::nullopt;
    return platform::FileAreas::readFile(path);
}

bool SpTools::saveStringtoFile(const std::filesystem::path& path, std::string_view text) const {
    return writeFileDurably(path, text);
}

std::optional<Json> SpTools::safeJsnDecode(std::string_view text) const { return decodeJsonText(text, failureLogSink()); }

std::optional<Json> SpTools::loadJsnfromFile(const std::filesystem::path& path) const {
    auto text = loadStringfromFile(path);
    // An unreadable file ends here, before the decoder and its error sink are involved; text that
    // was read but does not decode is reported to the log.
    if (!text) return std::nullopt;
    return safeJsnDecode(*text);
}

bool SpTools::saveJsntoFile(const std::filesystem::path& path, const Json& value) const {
    // Invalid UTF-8 inside a text is replaced rather than failing the whole save.
    return saveStringtoFile(path, value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool SpTools::fileExists(const std::filesystem::path& path) const {
    std::error_code ec;
    // The error_code overload does not throw; if the query fails, the open below decides.
    if (path.empty() || std::filesystem::is_directory(path, ec)) return false;  // opens, reads nothing
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

bool SpTools::copyFile(const std::filesystem::path& source, const std::filesystem::path& destination) const {
    // The source is held in memory completely before the destination is touched, so a failed read
    // leaves the destination alone.
    auto bytes = loadStringfromFile(source);
    if (!bytes) return false;
    return saveStringtoFile(destination, *bytes);
}

}  // namespace sluice

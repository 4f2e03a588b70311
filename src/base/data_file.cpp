#include "base/data_file.h"

#include <stdexcept>
#include <string>

#include "base/enc.h"
#include "base/file_bytes.h"

namespace sluice {

bool isScrambled(std::string_view bytes) { return bytes.substr(0, SCRAMBLED_TAG.size()) == SCRAMBLED_TAG; }

std::string unwrapDataFile(std::string bytes) {
    if (!isScrambled(bytes)) return bytes;
    return enc.decode(std::string_view(bytes).substr(SCRAMBLED_TAG.size()));
}

std::string wrapDataFile(std::string_view plainText) {
    std::string out(SCRAMBLED_TAG);
    out += enc.encode(plainText);
    return out;
}

std::string_view withoutBom(std::string_view text) {
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM) text.remove_prefix(UTF8_BOM.size());
    return text;
}

std::optional<Json> decodeJsonText(std::string_view text, const FailureSink& sink) {
    const std::string_view json = withoutBom(text);
    return guardedCall("safeJsnDecode", nullptr, sink, [json] {
        // depth counts the containers already open around the one that starts.
        const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
            const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
            if (opens && depth >= MAX_JSON_DEPTH) {
                throw std::runtime_error("JSON nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            }
            return true;
        };
        return Json::parse(json, limitDepth);
    });
}

std::optional<Json> decodeDataFile(std::string bytes, const FailureSink& sink) {
    return decodeJsonText(unwrapDataFile(std::move(bytes)), sink);
}

std::optional<Json> readDataFile(const std::filesystem::path& path, const FailureSink& sink) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return decodeDataFile(std::move(*bytes), sink);
}

}  // namespace sluice

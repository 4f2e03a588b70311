/*
 * Reads, unscrambles and decodes data files, and scrambles text for writing. readDataFile hands
 * the bytes to decodeDataFile, which undoes any scrambling before decodeJsonText drops the
 * byte-order mark and parses.
 */
#include "base/data_file.h"

#include <string>

#include "base/enc.h"
#include "base/file_bytes.h"

namespace sluice {

// substr stops at the end of the text, so input shorter than the tag simply compares unequal.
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

std::optional<Json> decodeJsonText(std::string_view text, const FailureSink& sink, const JsonLimits& limits) {
    const std::string_view json = withoutBom(text);
    return guardedCall("safeJsnDecode", nullptr, sink, [json, &limits] { return readJson(json, limits); });
}

std::optional<Json> decodeDataFile(std::string bytes, const FailureSink& sink) {
    // The unwrapped temporary lives until this statement ends, so the view into it stays valid
    // throughout the decoding.
    return decodeJsonText(unwrapDataFile(std::move(bytes)), sink);
}

std::optional<Json> readDataFile(const std::filesystem::path& path, const FailureSink& sink) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return decodeDataFile(std::move(*bytes), sink);
}

}  // namespace sluice

#pragma once
// The data-file format: JSON text in UTF-8, plain (optionally after a byte-order mark) or in the
// scrambled form, the tag "nz" followed by the text scrambled by enc. One set of helpers serves
// every reader: the resource manager, the settings store, the configuration and the toolkit.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/guarded_call.h"
#include "base/json.h"
#include "base/json_reader.h"

namespace sluice {

inline constexpr std::string_view SCRAMBLED_TAG = "nz";
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// True when bytes begin with the scrambled-form tag.
bool isScrambled(std::string_view bytes);
// The plain text of a data file: the bytes after "nz" unscrambled, or the bytes unchanged.
std::string unwrapDataFile(std::string bytes);
// The scrambled form of a plain text: "nz" followed by the scrambled bytes.
std::string wrapDataFile(std::string_view plainText);
// text without a leading byte-order mark.
std::string_view withoutBom(std::string_view text);

// Decodes JSON text (a leading byte-order mark is dropped), in time linear in its length,
// inside a guarded call named "safeJsnDecode"; a decoding error, nesting deeper than
// MAX_JSON_DEPTH or a document past the limits goes to the sink and gives nothing.
std::optional<Json> decodeJsonText(std::string_view text, const FailureSink& sink, const JsonLimits& limits = {});

// Decodes the bytes of a data file in either form, as decodeJsonText does.
std::optional<Json> decodeDataFile(std::string bytes, const FailureSink& sink);
// Reads and decodes a data file in either form; nothing (and nothing told to the sink) when the
// file cannot be read, nothing (the sink told) when it does not decode.
std::optional<Json> readDataFile(const std::filesystem::path& path, const FailureSink& sink);

}  // namespace sluice

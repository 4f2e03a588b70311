#pragma once
// Reading JSON text into the game's ordered value type in time linear in the text's length.
// The ordered object finds a key by walking its members, so building an object of n keys
// through it costs n * n; this reader keeps its own index of the keys of each open object.
// Members keep the order of the text; a key given twice keeps its first place and its last
// value, as the ordered object itself does.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "base/json.h"

namespace sluice {

// Containers nested deeper than this do not decode: copying, comparing and writing a value out
// recurse once per level, so a much deeper document would overflow the stack later on. Far
// above any real file: the layout loader builds trees at most 64 nodes (some 130 levels) deep.
inline constexpr int MAX_JSON_DEPTH = 1024;

// What one document may hold; a reader of outside documents sets these.
struct JsonLimits {
    // Values below the document's top value, at any depth: members, items and what they hold.
    std::size_t maxValues = std::numeric_limits<std::size_t>::max();
    // Bytes of each text and each key.
    std::size_t maxTextBytes = std::numeric_limits<std::size_t>::max();
};

// Adds a member to object (a JSON object) that is known not to be there yet, without the
// search the ordered object's own insertion makes over every member.
void appendNewMember(Json& object, std::string key, Json value);

// The value of text, which must be one JSON value and nothing after it. Throws
// std::runtime_error naming the fault (the parser's own message for malformed text) when it
// does not decode, is nested deeper than MAX_JSON_DEPTH or goes past a limit.
Json readJson(std::string_view text, const JsonLimits& limits = {});

}  // namespace sluice

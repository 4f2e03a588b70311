#pragma once
// Character-aware length and substring of UTF-8 text, counted as the engine's UTF-8 reader
// counts (platform/core/utf8.h): a broken sequence is one character per maximal subpart.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sluice {

class Utf8 {
public:
    // The number of characters in text.
    std::size_t utf8len(std::string_view text) const;
    // Characters i to j of text, both included, counted from 1; negative positions count back
    // from the last character (-1 is the last). No i gives the empty text.
    std::string utf8sub(std::string_view text, std::optional<long> i, long j = -1) const;
};

inline Utf8 utf8;

}  // namespace sluice

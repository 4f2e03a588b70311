#pragma once
// Character-aware length and substring of UTF-8 text. A byte that cannot start a character
// (a stray continuation byte, or 245..255) counts as a character of its own, so every byte
// string has a well-defined length and no walk can run past the end.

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
    // Bytes of the character whose first byte is lead (1 to 4).
    static std::size_t charLength(unsigned char lead);
};

inline Utf8 utf8;

}  // namespace sluice

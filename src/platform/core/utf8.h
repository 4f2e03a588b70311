#pragma once
// Walking UTF-8 text character by character. A malformed sequence counts as one replacement
// character per maximal subpart, as Unicode recommends: a lead byte and as many of its
// continuation bytes as could still belong to a well-formed character, or one stray byte.
// A byte that cannot continue the sequence is never swallowed, so "\xC3" "A" is two
// characters. Overlong forms, surrogates and code points above U+10FFFF are malformed, and no
// walk reads past the end of the text.

#include <cstddef>
#include <string>
#include <string_view>

namespace sluice::platform {

inline constexpr char32_t kReplacementChar = 0xFFFD;
// U+2026, the mark of a text cut short.
inline constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";

struct Utf8Char {
    char32_t code = kReplacementChar;
    size_t length = 1;  // bytes taken, at least 1 while pos is inside the text
    bool valid = false;
};

// The character that starts at byte pos; length 0 at or past the end.
Utf8Char decodeUtf8(std::string_view text, size_t pos);
// The number of characters in text.
size_t utf8Length(std::string_view text);
// The byte offset of character index (0-based); text.size() when index is at or past the end.
size_t utf8Offset(std::string_view text, size_t index);
// The text without its malformed sequences.
std::string utf8Valid(std::string_view text);
// The text with each malformed sequence replaced by U+FFFD, so any other UTF-8 reader sees
// the same characters as this one.
std::string utf8Repaired(std::string_view text);

}  // namespace sluice::platform

/*
 * Measures and cuts UTF-8 text by characters, turning character positions into byte offsets
 * through the engine's own reader.
 */
#include "common/toolkit/utf8.h"

#include <algorithm>

#include "platform/core/utf8.h"

namespace sluice {

std::size_t Utf8::utf8len(std::string_view text) const { return platform::utf8Length(text); }

std::string Utf8::utf8sub(std::string_view text, std::optional<long> i, long j) const {
    if (!i) return {};
    const long n = static_cast<long>(utf8len(text));
    // In a text of 5 characters, -2 becomes 5 - 2 + 1 = 4.
    long first = *i < 0 ? n + *i + 1 : *i;
    const long last = j < 0 ? n + j + 1 : j;
    if (last < first) return {};
    first = std::max(first, 1L);
    if (last < first || first > n) return {};
    const std::size_t begin = platform::utf8Offset(text, static_cast<std::size_t>(first - 1));
    // The offset after `last` characters is where the next one starts, so the cut includes
    // character `last`.
    const std::size_t end = platform::utf8Offset(text, static_cast<std::size_t>(std::min(last, n)));
    return std::string(text.substr(begin, end - begin));
}

}  // namespace sluice

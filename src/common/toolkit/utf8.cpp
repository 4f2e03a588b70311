#include "common/toolkit/utf8.h"

#include <algorithm>

namespace sluice {

std::size_t Utf8::charLength(unsigned char lead) {
    if (lead >= 194 && lead <= 223) return 2;
    if (lead >= 224 && lead <= 239) return 3;
    if (lead >= 240 && lead <= 244) return 4;
    return 1;
}

std::size_t Utf8::utf8len(std::string_view text) const {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += charLength(static_cast<unsigned char>(text[at])))
        ++count;
    return count;
}

std::string Utf8::utf8sub(std::string_view text, std::optional<long> i, long j) const {
    if (!i) return {};
    const long n = static_cast<long>(utf8len(text));
    long first = *i < 0 ? n + *i + 1 : *i;
    const long last = j < 0 ? n + j + 1 : j;
    if (last < first) return {};
    first = std::max(first, 1L);
    if (last < first) return {};

    std::size_t begin = text.size();
    std::size_t end = text.size();
    long index = 0;
    for (std::size_t at = 0; at < text.size();) {
        ++index;
        const std::size_t next = std::min(text.size(), at + charLength(static_cast<unsigned char>(text[at])));
        if (index == first) begin = at;
        if (index == last) {
            end = next;
            break;
        }
        at = next;
    }
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

}  // namespace sluice

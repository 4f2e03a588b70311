#include "platform/core/utf8.h"

namespace sluice::platform {
namespace {

struct ByteRange {
    unsigned char low, high;
};

constexpr ByteRange kTail{0x80, 0xBF};

// The range allowed for the second byte after a lead byte; the lead's other continuation
// bytes take any of 80..BF. These ranges shut out overlong forms, surrogates (ED A0..BF) and
// everything above U+10FFFF (F4 90..BF, F5..FF).
ByteRange secondByteRange(unsigned char lead) {
    switch (lead) {
        case 0xE0: return {0xA0, 0xBF};
        case 0xED: return {0x80, 0x9F};
        case 0xF0: return {0x90, 0xBF};
        case 0xF4: return {0x80, 0x8F};
        default: return kTail;
    }
}

// Continuation bytes a lead byte needs; 0 for a byte that starts no multi-byte character.
size_t tailLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

}  // namespace

Utf8Char decodeUtf8(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {kReplacementChar, 0, false};
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1, true};
    const size_t need = tailLength(lead);
    if (need == 0) return {};
    char32_t code = lead & (0x3F >> need);
    for (size_t i = 1; i <= need; ++i) {
        const ByteRange allowed = i == 1 ? secondByteRange(lead) : kTail;
        if (pos + i >= text.size()) return {kReplacementChar, i, false};  // cut short at the end
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (c < allowed.low || c > allowed.high) return {kReplacementChar, i, false};
        code = (code << 6) | (c & 0x3F);
    }
    return {code, need + 1, true};
}

size_t utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += decodeUtf8(text, pos).length) ++count;
    return count;
}

size_t utf8Offset(std::string_view text, size_t index) {
    size_t pos = 0;
    for (; index > 0 && pos < text.size(); --index) pos += decodeUtf8(text, pos).length;
    return pos;
}

std::string utf8Valid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeUtf8(text, pos);
        if (c.valid) out.append(text.substr(pos, c.length));
        pos += c.length;
    }
    return out;
}

std::string utf8Repaired(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeUtf8(text, pos);
        out.append(c.valid ? text.substr(pos, c.length) : std::string_view("\xEF\xBF\xBD"));
        pos += c.length;
    }
    return out;
}

}  // namespace sluice::platform

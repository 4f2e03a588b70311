#include "platform/core/utf8.h"

namespace sluice::platform {

Utf8Char decodeUtf8(std::string_view text, size_t pos) {
    if (pos >= text.size()) return {kReplacementChar, 0, false};
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};
    size_t need = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        need = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (need >= text.size() - pos) return {};  // truncated at the end
    for (size_t i = 1; i <= need; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) return {};
        code = (code << 6) | (c & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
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

}  // namespace sluice::platform

#include "base/enc.h"

#include <algorithm>

namespace sluice {

Enc::Enc() : Enc(buildKeyPhrase(), buildKeyAddend()) {}

Enc::Enc(std::string keyPhrase, std::uint8_t addend) : k_(std::move(keyPhrase)), addend_(addend) {}

void Enc::prepairKey() {
    if (ka_) return;
    std::array<std::uint8_t, KEY_LENGTH> bytes{};
    // A phrase of the wrong length is a build error caught by CMake; pad or cut defensively so a
    // hand-made scrambler can never read past its key.
    for (std::size_t i = 0; i < KEY_LENGTH; ++i) {
        bytes[i] = i < k_.size() ? static_cast<std::uint8_t>(k_[i]) : 0;
    }
    ka_ = bytes;
    kc_ = KEY_LENGTH;
}

std::string Enc::encode(std::string_view text, bool reverse) {
    prepairKey();
    const std::size_t length = kc_;
    std::array<std::uint8_t, KEY_LENGTH> shift{};
    for (std::size_t i = 0; i < length; ++i) shift[i] = static_cast<std::uint8_t>((*ka_)[i] + addend_);

    // Position p (from 1) uses key byte ((p + floor(p / L)) - 1) mod L: the index advances by one
    // per byte and by one more whenever p reaches a multiple of L. Tracked incrementally, as data
    // files are scrambled whole on every read.
    std::string out(text.size(), '\0');
    std::size_t keyIndex = 0;  // for p = 1
    std::size_t phase = 1;     // p mod L
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        out[i] = static_cast<char>(reverse ? b - shift[keyIndex] : b + shift[keyIndex]);
        if (++phase == length) phase = 0;
        keyIndex += phase == 0 ? 2 : 1;
        if (keyIndex >= length) keyIndex -= length;
    }
    return out;
}

std::optional<std::string> Enc::encodeValue(const Json& value, bool reverse) {
    if (!value.is_string()) return std::nullopt;
    return encode(value.get_ref<const std::string&>(), reverse);
}

}  // namespace sluice

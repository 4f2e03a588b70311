// The scrambler's build settings; the header is generated from the CMake cache.
#include <array>

#include "base/enc.h"
#include "sluice_enc_settings.h"

namespace sluice {

std::string buildKeyPhrase() {
    static constexpr std::array<unsigned char, Enc::KEY_LENGTH> bytes{SLUICE_ENC_KEY_BYTES};
    return std::string(bytes.begin(), bytes.end());
}

std::uint8_t buildKeyAddend() {
    static_assert(SLUICE_ENC_ADDEND_VALUE >= 0 && SLUICE_ENC_ADDEND_VALUE <= 255);
    return static_cast<std::uint8_t>(SLUICE_ENC_ADDEND_VALUE);
}

}  // namespace sluice

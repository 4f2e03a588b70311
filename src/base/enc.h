#pragma once
// The byte scrambler of data files. The key phrase and the addend are build settings
// (SLUICE_ENC_KEY, SLUICE_ENC_ADDEND); a scrambled text keeps the length of the plain one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace sluice {

class Enc {
public:
    static constexpr std::size_t KEY_LENGTH = 14;

    // The scrambler of this build: key phrase and addend from the build settings.
    Enc();
    // A scrambler with its own key phrase (14 printable ASCII characters) and addend (0..255);
    // used by tests and tools that must read another build's files.
    Enc(std::string keyPhrase, std::uint8_t addend);

    // text scrambled (reverse: unscrambled); always as many bytes as text.
    std::string encode(std::string_view text, bool reverse = false);
    // The same as encode(text, true).
    std::string decode(std::string_view text) { return encode(text, true); }
    // encode of a dynamic value; nothing when value is not a text.
    std::optional<std::string> encodeValue(const Json& value, bool reverse = false);
    // Builds the key bytes from the key phrase on first use; does nothing afterwards.
    void prepairKey();

    const std::string& k() const { return k_; }
    std::size_t kc() const { return kc_; }
    bool keyPrepared() const { return ka_.has_value(); }

private:
    std::string k_;
    std::uint8_t addend_;
    std::optional<std::array<std::uint8_t, KEY_LENGTH>> ka_;
    std::size_t kc_ = 0;
};

// The build's key phrase and addend (generated from the CMake cache).
std::string buildKeyPhrase();
std::uint8_t buildKeyAddend();

inline Enc enc;

}  // namespace sluice

#pragma once
// Level codes made by hand from their bytes, for tests of what the reader refuses: an encoder
// written from the format (CRC-16/CCITT-FALSE, base64url without padding), not from the code.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sluice::game::testing {

using CodeBytes = std::vector<std::uint8_t>;

inline std::uint16_t codeCrc(const CodeBytes& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : bytes) {
        for (int i = 7; i >= 0; --i) {
            const bool top = ((crc >> 15) & 1) != ((b >> i) & 1);
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top) crc ^= 0x1021;
        }
    }
    return crc;
}

// prefix, then the bytes and their CRC in base64url.
inline std::string codeOfBytes(CodeBytes bytes, const std::string& prefix = "SL1-") {
    const std::uint16_t crc = codeCrc(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = prefix;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        const std::size_t chars = std::min<std::size_t>(4, (bytes.size() - i) * 8 / 6 + 1);
        for (std::size_t c = 0; c < chars; ++c) out += abc[(n >> (18 - 6 * c)) & 0x3F];
    }
    return out;
}

}  // namespace sluice::game::testing

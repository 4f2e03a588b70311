#include "platform/crypto/md5.h"

#include <openssl/evp.h>

#include <array>

namespace sluice::platform {

namespace {

// Fetching an algorithm walks the provider tables, so it is done once and kept for the life of
// the process (never freed: OpenSSL's own exit handler may already have run by then).
const EVP_MD* md5Algorithm() {
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return algorithm;
}

}  // namespace

std::string md5Hex(std::string_view text) {
    const EVP_MD* algorithm = md5Algorithm();
    if (algorithm == nullptr) return {};

    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, algorithm, nullptr) != 1) {
        return {};
    }

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace sluice::platform

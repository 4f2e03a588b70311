#include "platform/files/unique_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>

namespace sluice::platform {
namespace {

// Names taken by something else (a stale file, a planted link) are skipped; this many in a row
// means the folder is not usable.
constexpr int MAX_ATTEMPTS = 32;

std::string randomPart() {
    static std::once_flag once;
    static char text[17] = {};
    std::call_once(once, [] {
        std::random_device entropy;
        const std::uint64_t value = (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    });
    return text;
}

}  // namespace

std::string uniqueNamePart() {
    static std::atomic<std::uint64_t> count{0};
    return std::to_string(::getpid()) + "-" + randomPart() + "-" + std::to_string(++count);
}

CreatedFile createUniqueFile(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix) {
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        CreatedFile file;
        file.path = folder / (std::string(prefix) + uniqueNamePart() + std::string(suffix));
        file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file.fd >= 0) return file;
        if (errno != EEXIST && errno != ELOOP && errno != EINTR) break;
    }
    return {};
}

}  // namespace sluice::platform

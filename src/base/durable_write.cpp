#include "base/durable_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace sluice {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be opened or synced is not an error
// worth failing the save for (some file systems refuse fsync on folders).
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string temporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// Digits as std::to_string writes a positive number: no sign, no leading zero.
bool isPlainPositive(std::string_view digits) {
    if (digits.empty() || digits.front() == '0') return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A temporary left by a write that never finished: exactly the name createTemporary makes
// (prefix, pid, "-", counter) whose writer was killed (its process is gone) or was an earlier
// process with this process's id. Temporaries of a live writer are its own, and a name that only
// looks like one may be anybody's file.
bool isAbandoned(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !isPlainPositive(rest.substr(0, dash)) || !isPlainPositive(rest.substr(dash + 1))) {
        return false;
    }
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || end != rest.data() + dash) return false;
    if (pid == ::getpid()) return true;  // this process writes one file at a time
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Without this, every write cut off by a kill would leave one more file behind for good.
void removeAbandonedTemporaries(const std::filesystem::path& path) {
    const std::string prefix = temporaryPrefix(path);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (isAbandoned(name, prefix)) ::unlink(it->path().c_str());
    }
}

// The file a chain of symbolic links ends at (path itself when it is no link); a link's target
// is taken from the link's own folder. Nothing for a loop or a link that cannot be read.
std::optional<std::filesystem::path> linkTarget(std::filesystem::path path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows before ELOOP
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// A new temporary file beside the target. Opened with 0666 so the umask applies as it would
// to any new file (mkstemp would force 0600).
int createTemporary(const std::filesystem::path& path, std::string& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path.parent_path() / (temporaryPrefix(path) + std::to_string(::getpid()) + "-" +
                                     std::to_string(++counter));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool writeFileDurably(const std::filesystem::path& asked, std::string_view bytes, FollowLinks follow) {
    if (asked.empty() || asked.filename().empty()) return false;
    // The rename must happen in the target's folder, or it would replace the link.
    const auto target = follow == FollowLinks::Yes ? linkTarget(asked) : std::optional(asked);
    if (!target || target->filename().empty()) return false;
    const std::filesystem::path& path = *target;
    removeAbandonedTemporaries(path);
    std::string temp;
    const int fd = createTemporary(path, temp);
    if (fd < 0) return false;

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path.parent_path());
    return true;
}

bool appendFileDurably(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || path.filename().empty()) return false;
    struct stat existing {};
    const bool isNew = ::stat(path.c_str(), &existing) != 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && ::fdatasync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // A new file is only durable once its folder entry is.
    if (ok && isNew) syncFolder(path.parent_path());
    return ok;
}

}  // namespace sluice

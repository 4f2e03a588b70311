#include "base/durable_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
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

// A temporary left by a write that never finished: its writer was killed (its process is gone)
// or was an earlier process with this process's id. Temporaries of a live writer are its own.
bool isAbandoned(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = name.substr(prefix.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (ec != std::errc() || end == rest.data() || pid <= 0) return false;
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

bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes) {
    if (path.empty() || path.filename().empty()) return false;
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

// The advisory lock copies of the game take on a shared folder.

#include "base/folder_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace sluice {
namespace {

namespace fs = std::filesystem;

// Whether another holder could take the folder's lock now (each open gives a holder of its own,
// in this process too).
bool othersCanLock(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int error = errno;
    ::close(fd);
    EXPECT_TRUE(free || error == EWOULDBLOCK) << error;
    return free;
}

TEST(FolderLock, HeldWhileItLivesAndNoLockFileIsLeft) {
    std::string pattern = (fs::temp_directory_path() / "sluice-lock-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::optional<FolderLock> lock(std::in_place, folder);
    EXPECT_TRUE(lock->held());
    EXPECT_FALSE(othersCanLock(folder));
    lock.reset();
    EXPECT_TRUE(othersCanLock(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(FolderLock(folder / "missing").held()) << "a missing folder gives no lock and no wait";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace sluice

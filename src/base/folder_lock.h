#pragma once
// An advisory lock on a folder, held while the object lives: copies of the game that share a
// folder take turns at what they do in it. It only orders processes that take it too.
//
//   FolderLock lock(documents);   // waits while another process holds it
//   ... read, merge and rewrite a file in documents ...

#include <filesystem>

namespace sluice {

class FolderLock {
public:
    // Waits until this process holds the lock. A folder that cannot be opened or locked (missing,
    // or a file system without locks) gives no lock: held() is false and nothing waits.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace sluice

#pragma once
// The one scratch folder of the tests: a fresh folder below the system's temporary folder,
// removed with everything in it (even what a test made read-only) when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace sluice::testing {

class ScratchFolder {
public:
    // The folder is named "sluice-<tag>-" and a unique suffix. Fails the test (and leaves the
    // path empty) when the folder cannot be made.
    explicit ScratchFolder(std::string_view tag = "test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // The path of a file in the folder, as text.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace sluice::testing

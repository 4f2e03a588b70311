#pragma once
// Names that no other process, and no earlier call in this one, can have chosen, and files
// created under them exclusively: never through a link or over a file already there.

#include <filesystem>
#include <string>
#include <string_view>

namespace sluice::platform {

// "<process id>-<random>-<count>": the random part is drawn once per process from the system's
// entropy (a fixed game seed would give two copies the same), the count grows with every call.
// Safe on any thread.
std::string uniqueNamePart();

struct CreatedFile {
    int fd = -1;  // open for writing; -1 when no file could be created
    std::filesystem::path path;
};

// A new, empty file in folder named prefix + uniqueNamePart() + suffix, readable and writable by
// this user alone, created with O_EXCL and O_NOFOLLOW. The caller closes fd.
CreatedFile createUniqueFile(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix);

}  // namespace sluice::platform

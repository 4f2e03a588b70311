#pragma once
// Replacing a file so that a crash or power loss at any moment leaves either the old content or
// the new one, never a truncated file: write a temporary file in the same folder, flush it to
// disk, rename it over the target, then flush the folder entry.

#include <filesystem>
#include <string_view>

namespace sluice {

// Writes bytes as the new content of path; false (and the old file untouched) on any failure.
bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace sluice

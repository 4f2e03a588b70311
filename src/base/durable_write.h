#pragma once
// Replacing a file so that a crash or power loss at any moment leaves either the old content or
// the new one, never a truncated file: write a temporary file in the same folder, flush it to
// disk, rename it over the target, then flush the folder entry.

#include <filesystem>
#include <string_view>

namespace sluice {

// Whether a path that is a symbolic link is written through to the file it points at (the link
// stays; the temporary and the rename are in the target's folder), or replaced by the new file.
enum class FollowLinks { No, Yes };

// Writes bytes as the new content of path; false (and the old file untouched) on any failure,
// a loop of links included. Temporaries of the written file left by writers that were killed
// are removed first.
bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes, FollowLinks follow = FollowLinks::No);

// Appends bytes at the end of path (created when missing) and flushes them to disk before
// returning; false on any failure. A crash mid-append can leave a torn tail, never lose what
// was there before.
bool appendFileDurably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace sluice

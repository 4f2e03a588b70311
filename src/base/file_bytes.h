#pragma once
// Whole files as bytes.

#include <filesystem>
#include <optional>
#include <string>

namespace sluice {

// The whole content of path; nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

}  // namespace sluice

#pragma once
// Names typed by a player that become file names in the documents area.

#include <string_view>

namespace sluice {

// At most this many characters in a typed file name.
inline constexpr size_t MAX_PLAIN_FILE_NAME = 64;

// True for a name that stays a single file inside its folder: not empty, at most 64 characters,
// no "/" or "\", no "..", no NUL byte.
constexpr bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > MAX_PLAIN_FILE_NAME) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace sluice

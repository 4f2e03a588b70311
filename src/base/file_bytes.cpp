/*
 * Reads a whole file into a string through stream buffers; an empty file gives an empty string,
 * not nothing.
 */
#include "base/file_bytes.h"

#include <fstream>
#include <sstream>

namespace sluice {

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

}  // namespace sluice

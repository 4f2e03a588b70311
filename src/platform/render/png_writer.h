#pragma once
// Saving a surface as a PNG file so that a failed write is seen: SDL_image writes through a
// buffered stream and does not report a write that fails (a full disk left a 0-byte file).

#include <string>

struct SDL_Surface;

namespace sluice::platform {

// Encodes the surface as PNG in memory, then writes the file; false when either fails.
bool writePNGFile(SDL_Surface* surface, const std::string& path);

}  // namespace sluice::platform

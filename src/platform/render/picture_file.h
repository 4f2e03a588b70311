#pragma once
// Picture files (PNG and JPEG) read into pixels. The size a file declares in its header is read
// first, so a small file that claims a huge picture is refused before any memory is set aside
// for its pixels: a picture too large to draw counts as a missing one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/sdl_handles.h"

namespace sluice::platform {

// No picture of the game comes near this; far larger ones would not fit a phone's textures.
inline constexpr int MAX_PICTURE_SIDE = 4096;

struct PictureSize {
    int width = 0;
    int height = 0;
    bool within(int maxSide) const { return width <= maxSide && height <= maxSide; }
};

// The size declared by the header of a PNG or JPEG picture in bytes (the start of the file is
// enough); nothing for other formats, a cut-off header or a side of 0.
std::optional<PictureSize> pictureSizeOf(std::string_view bytes);
// The same for a file, reading only as much of it as the header takes.
std::optional<PictureSize> readPictureSize(const std::filesystem::path& file);

// The picture in file, decoded into a new surface; nothing when the file is missing, is
// neither PNG nor JPEG, declares a side above maxSide or does not decode. Safe to call on any
// thread.
SurfacePtr decodePictureFile(const std::filesystem::path& file, int maxSide = MAX_PICTURE_SIDE);
// True when decodePictureFile would give a picture.
bool pictureDecodes(const std::filesystem::path& file, int maxSide = MAX_PICTURE_SIDE);

}  // namespace sluice::platform

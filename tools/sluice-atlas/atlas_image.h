#pragma once
// RGBA pictures for the atlas packer: loading, trimming transparent borders, copying a picture
// into the sheet and saving the sheet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sluice::atlas {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class RgbaImage {
public:
    RgbaImage() = default;
    // A transparent picture of w by h pixels.
    RgbaImage(int w, int h) : width_(w), height_(h), pixels_(static_cast<size_t>(w) * h * 4, 0) {}

    // The picture in a PNG file (any format SDL_image reads); nothing when it cannot be read,
    // with the reason in error.
    static std::optional<RgbaImage> load(const std::string& path, std::string& error);
    // Writes the picture as a PNG file; false with the reason in error when it cannot.
    bool savePng(const std::string& path, std::string& error) const;

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* pixel(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    uint8_t* pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    // The smallest rectangle holding every pixel that is not fully transparent; nothing when
    // the whole picture is transparent.
    std::optional<Rect> opaqueBounds() const;
    // Copies the area from of source to (x, y) of this picture, then repeats the copied
    // border pixels outwards by extrude pixels (clipped to this picture), so that a frame
    // drawn scaled samples its own edge colour rather than a transparent gap.
    void blit(const RgbaImage& source, const Rect& from, int x, int y, int extrude);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace sluice::atlas

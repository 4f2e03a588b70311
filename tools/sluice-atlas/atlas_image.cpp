/*
 * Moves pictures between image files and tightly packed RGBA rows, and does the pixel work of
 * trimming and copying on those rows. SDL surfaces live only inside load and savePng, where a
 * smart pointer frees them on each return path. A surface row may be longer than its pixels, so
 * both copy row by row, stepping by pitch on the SDL side and by width on the other.
 */
#include "atlas_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sluice::atlas {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

}  // namespace

std::optional<RgbaImage> RgbaImage::load(const std::string& path, std::string& error) {
    SurfacePtr raw(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!raw) {
        error = IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is why opaqueBounds
    // can read alpha as byte 3.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    RgbaImage image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    return image;
}

bool RgbaImage::savePng(const std::string& path, std::string& error) const {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch, pixel(0, y),
                    static_cast<size_t>(width_) * 4);
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

std::optional<Rect> RgbaImage::opaqueBounds() const {
    // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 when
    // there is none. Visible columns 3 to 5 give x 3 and width 5 - 3 + 1 = 3.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixel(x, y)[3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return std::nullopt;
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// from must be non-empty and lie inside source, as only the target side is clipped. Clamping makes
// the border: with width 4 and extrude 1, dx runs from -1 to 4 and reads source columns 0, 0, 1,
// 2, 3, 3.
void RgbaImage::blit(const RgbaImage& source, const Rect& from, int x, int y, int extrude) {
    for (int dy = -extrude; dy < from.height + extrude; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        const int sy = from.y + std::clamp(dy, 0, from.height - 1);
        for (int dx = -extrude; dx < from.width + extrude; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const int sx = from.x + std::clamp(dx, 0, from.width - 1);
            std::memcpy(pixel(tx, ty), source.pixel(sx, sy), 4);
        }
    }
}

}  // namespace sluice::atlas

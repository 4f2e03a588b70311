#pragma once
// Helpers for the engine core tests: pictures made on the spot, and the pixels of a rendered
// frame read back from the PNG the renderer writes (into a scratch folder).

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/sdl_handles.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "support/scratch_folder.h"

namespace sluice::platform::coretest {

// Writes a w by h PNG whose pixel (x, y) has the colour paint(x, y).
inline bool writePicture(const std::string& path, int w, int h, const std::function<Color(int, int)>& paint) {
    const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Color c = paint(x, y);
            row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
        }
    }
    return IMG_SavePNG(s.get(), path.c_str()) == 0;
}

inline bool writeSolidPicture(const std::string& path, int w, int h, Color c) {
    return writePicture(path, w, h, [c](int, int) { return c; });
}

// A decoded picture, read pixel by pixel.
class Picture {
public:
    static Picture load(const std::string& path) {
        Picture p;
        if (const platform::SurfacePtr raw{IMG_Load(path.c_str())})
            p.surface_.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        return p;
    }
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Color at(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
        Color c;
        SDL_GetRGBA(row[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Pixels in [x0, x1) x [y0, y1) for which pred holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Color)>& pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += pred(at(x, y)) ? 1 : 0;
        }
        return n;
    }

private:
    platform::SurfacePtr surface_;
};

inline bool closeTo(Color a, Color b, int tolerance = 6) {
    auto d = [](int p, int q) { return std::abs(p - q); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

inline constexpr Color kBlack{0, 0, 0, 255};
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kRed{255, 0, 0, 255};
inline constexpr Color kGreen{0, 255, 0, 255};
inline constexpr Color kBlue{0, 0, 255, 255};

// Renders the runtime's screen offscreen at w by h pixels and reads the frame back.
inline Picture renderFrame(Runtime& rt, int w, int h, const sluice::testing::ScratchFolder& dir,
                           Color background = kBlack) {
    auto renderer = Renderer::createOffscreen(w, h);
    if (!renderer) return {};
    renderer->background = background;
    renderer->render(rt);
    const std::string path = dir.file("frame.png");
    if (!renderer->savePNG(path)) return {};
    return Picture::load(path);
}

}  // namespace sluice::platform::coretest

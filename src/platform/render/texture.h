#pragma once
// Decoded pictures. A texture keeps its pixels in memory and makes the renderer's copy on first
// draw; textures loaded from the same file are shared while anything uses them.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/sdl_handles.h"

namespace sluice::platform {

class RenderContext;

class Texture {
public:
    // The picture in the file (PNG or JPEG), shared with other users of the same path; nullptr
    // when the file is missing, does not decode or is larger than MAX_PICTURE_SIDE on a side.
    static std::shared_ptr<Texture> load(const std::string& path);
    // Takes a surface (converted to 32-bit RGBA); nullptr for a null surface.
    static std::shared_ptr<Texture> adopt(SurfacePtr surface);
    // Bytes of pixel memory held by every live texture.
    static size_t memoryInUse();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_.get(); }
    // No pixel is transparent: drawn fully opaque, the picture needs no blending.
    bool opaque() const { return opaque_; }
    // The renderer's copy, made on first use; nullptr when it cannot be made.
    SDL_Texture* textureFor(RenderContext& ctx);

private:
    explicit Texture(SurfacePtr surface);

    SurfacePtr surface_;
    // Made by a renderer, which destroys it when it goes: the handle lets go of it then.
    TexturePtr texture_;
    unsigned generation_ = 0;  // which renderer made texture_
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

}  // namespace sluice::platform

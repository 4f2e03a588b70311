#include "platform/render/texture.h"

#include <SDL.h>

#include <unordered_map>

#include "platform/render/picture_file.h"
#include "platform/render/render_context.h"

namespace sluice::platform {
namespace {

size_t gMemory = 0;

// True when no pixel lets anything behind it show through.
bool allOpaque(const SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & 0xFF000000u) != 0xFF000000u) return false;
        }
    }
    return true;
}

std::unordered_map<std::string, std::weak_ptr<Texture>>& cache() {
    static std::unordered_map<std::string, std::weak_ptr<Texture>> c;
    return c;
}

}  // namespace

Texture::Texture(SurfacePtr surface)
    : surface_(std::move(surface)), width_(surface_->w), height_(surface_->h) {
    gMemory += static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
}

Texture::~Texture() {
    gMemory -= static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
    // texture_ belongs to a renderer; it is destroyed here only while that renderer lives.
    if (generation_ == 0 || generation_ != liveRendererGeneration()) (void)texture_.release();
}

std::shared_ptr<Texture> Texture::adopt(SurfacePtr surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) return nullptr;
    }
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    const bool opaque = allOpaque(surface.get());
    auto texture = std::shared_ptr<Texture>(new Texture(std::move(surface)));
    texture->opaque_ = opaque;
    return texture;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) {
        if (auto t = it->second.lock()) return t;
    }
    // A picture too large to draw is as good as missing.
    auto tex = adopt(decodePictureFile(path));
    if (tex) c[path] = tex;
    return tex;
}

size_t Texture::memoryInUse() { return gMemory; }

SDL_Texture* Texture::textureFor(RenderContext& ctx) {
    if (texture_ && generation_ == ctx.generation()) return texture_.get();
    // A copy from an older renderer is that renderer's to destroy; make a new one.
    (void)texture_.release();
    texture_.reset(SDL_CreateTextureFromSurface(ctx.renderer(), surface_.get()));
    generation_ = texture_ ? ctx.generation() : 0;
    if (texture_) SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    return texture_.get();
}

}  // namespace sluice::platform

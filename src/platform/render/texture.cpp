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

Texture::Texture(SDL_Surface* surface) : surface_(surface), width_(surface->w), height_(surface->h) {
    gMemory += static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
}

Texture::~Texture() {
    gMemory -= static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
    SDL_FreeSurface(surface_);
    // texture_ belongs to a renderer; it is destroyed here only while that renderer lives.
    if (texture_ && generation_ != 0 && generation_ == liveRendererGeneration()) SDL_DestroyTexture(texture_);
}

std::shared_ptr<Texture> Texture::adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    auto texture = std::shared_ptr<Texture>(new Texture(rgba));
    texture->opaque_ = allOpaque(rgba);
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
    if (texture_ && generation_ == ctx.generation()) return texture_;
    // A copy from an older renderer died with it; make a new one.
    texture_ = SDL_CreateTextureFromSurface(ctx.renderer(), surface_);
    generation_ = texture_ ? ctx.generation() : 0;
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

}  // namespace sluice::platform

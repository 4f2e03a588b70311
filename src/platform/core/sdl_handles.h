#pragma once
// Owning handles for what SDL and its libraries hand out: each frees its object when it goes
// out of scope, so no exit path frees by hand. Only declarations here, so headers seen outside
// the engine can hold a handle without including SDL.

#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;
struct SDL_RWops;
struct _TTF_Font;
struct Mix_Chunk;
struct _Mix_Music;

namespace sluice::platform {

struct SdlDeleter {
    void operator()(SDL_Surface* surface) const;
    void operator()(SDL_Texture* texture) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Window* window) const;
    void operator()(SDL_RWops* stream) const;
    void operator()(_TTF_Font* font) const;
    void operator()(Mix_Chunk* chunk) const;
    void operator()(_Mix_Music* music) const;
    void operator()(char* text) const;  // text SDL allocated (SDL_GetBasePath and the like)
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RWopsPtr = std::unique_ptr<SDL_RWops, SdlDeleter>;
using FontPtr = std::unique_ptr<_TTF_Font, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using MusicPtr = std::unique_ptr<_Mix_Music, SdlDeleter>;
using SdlTextPtr = std::unique_ptr<char, SdlDeleter>;

}  // namespace sluice::platform

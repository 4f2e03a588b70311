#pragma once
// One frame's drawing as a list of renderer commands. The renderer records the display tree into
// a list, compares it with the list it drew last, and replays it into SDL only when the two
// differ: an unchanged list is an unchanged picture, so nothing is drawn or presented. Lists that
// start alike draw alike up to where they part, so a kept picture of that point can stand in for
// the commands before it. Internal to the engine: includes SDL.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace sluice::platform {

class Texture;
class RenderContext;

struct DrawCommand {
    enum class Kind : uint8_t { Clip, Copy, CopyRotated, Geometry, FillRect };
    Kind kind = Kind::Clip;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{0, 0, 0, 0};
    // Copy and textured geometry: the texture, told apart by serial (an address may be reused).
    Texture* texture = nullptr;
    uint64_t textureSerial = 0;
    SDL_Rect source{0, 0, 0, 0};  // Copy; for Clip, the clip rectangle
    SDL_FRect target{0, 0, 0, 0};  // Copy and FillRect
    double angle = 0;              // CopyRotated
    bool mirrored = false;         // CopyRotated
    bool noClip = false;           // Clip: draw anywhere
    bool quad = false;             // Geometry: four corners in order, drawn as two triangles
    // Geometry: a range of the list's vertices (three per triangle unless quad).
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class DrawList {
public:
    // What lies under every command: the output size, black bars and the content box filled.
    void begin(int outputWidth, int outputHeight, SDL_Rect content, SDL_Color background);
    void add(const DrawCommand& command) { commands_.push_back(command); }
    // Appends vertices and returns the index of the first.
    uint32_t addVertices(const SDL_Vertex* vertices, size_t count);

    // How many leading commands the two lists share (0 when their outputs differ).
    size_t commonPrefix(const DrawList& other) const;
    // Same output, same commands with the same values, given shared = commonPrefix(other).
    bool sameAs(const DrawList& other, size_t shared) const;
    void clear();

    // Draws commands [from, size) with ctx's renderer, from a cleared target when from is 0 and
    // else onto the picture that commands [0, from) left. beforeCommand(keepAt) runs once the
    // commands before keepAt are drawn (keepAt in (from, size]).
    void replay(RenderContext& ctx, size_t from = 0, size_t keepAt = 0, const std::function<void()>& beforeCommand = {}) const;

private:
    bool sameOutput(const DrawList& other) const;
    bool sameCommand(const DrawList& other, size_t i) const;
    void replayCommand(RenderContext& ctx, const DrawCommand& c) const;

    int outputWidth_ = 0, outputHeight_ = 0;
    SDL_Rect content_{0, 0, 0, 0};
    SDL_Color background_{0, 0, 0, 0};
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace sluice::platform

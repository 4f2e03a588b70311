#pragma once
// One frame's drawing as a list of renderer commands. The renderer records the display tree into
// a list, compares it with the list it drew last, and replays it into SDL only when the two
// differ: an unchanged list is an unchanged picture, so nothing is drawn or presented. Internal to
// the engine: includes SDL.

#include <SDL.h>

#include <cstdint>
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

    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    // Same output, same commands with the same values.
    bool sameAs(const DrawList& other) const;
    void clear();

    // Draws the list with ctx's renderer; returns the number of draw commands issued.
    int replay(RenderContext& ctx) const;

private:
    int outputWidth_ = 0, outputHeight_ = 0;
    SDL_Rect content_{0, 0, 0, 0};
    SDL_Color background_{0, 0, 0, 0};
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace sluice::platform

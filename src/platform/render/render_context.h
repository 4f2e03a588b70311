#pragma once
// What a display object needs while it draws itself: its drawing is recorded into a draw list,
// which the renderer replays into SDL when the picture changed. Internal to the engine: includes
// SDL.

#include <SDL.h>

#include <vector>

#include "platform/core/geometry.h"
#include "platform/display/display_object.h"
#include "platform/render/draw_list.h"

namespace sluice::platform {

class Texture;

class RenderContext {
public:
    // Records into list.
    RenderContext(SDL_Renderer* renderer, unsigned generation, double deviceScale, DrawList& list)
        : renderer_(renderer), generation_(generation), deviceScale_(deviceScale), list_(list) {}

    SDL_Renderer* renderer() const { return renderer_; }
    // Identifies the renderer, so textures know when their copy belongs to an older one.
    unsigned generation() const { return generation_; }
    // Device pixels per content unit; text is rasterised at this scale.
    double deviceScale() const { return deviceScale_; }

    // Draws the part (sx, sy, sw, sh) of a texture into the local box, mapped by world.
    void drawTexture(Texture& texture, double sx, double sy, double sw, double sh,
                     const Bounds& local, const Affine& world, Color tint, double alpha,
                     BlendMode blend);
    // Filled triangles in local coordinates, three points each.
    void fillTriangles(const std::vector<Vec2>& points, const Affine& world, Color color,
                       double alpha, BlendMode blend);
    // A filled local box; an unturned one is filled as a rectangle, which is much faster.
    void fillBox(const Bounds& local, const Affine& world, Color color, double alpha, BlendMode blend);
    // Convenience for one filled quad, corners in order.
    void fillQuad(const Vec2 (&corners)[4], const Affine& world, Color color, double alpha,
                  BlendMode blend);

    // Clip to a device-pixel rectangle intersected with the current one.
    void pushClip(const Bounds& deviceRect);
    void popClip();

    // Counters for tests and benchmarks.
    int drawCalls() const { return drawCalls_; }

private:
    void applyClip();
    void record(const DrawCommand& command);

    SDL_Renderer* renderer_;
    unsigned generation_;
    double deviceScale_;
    DrawList& list_;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
    int drawCalls_ = 0;
};

SDL_BlendMode toSdlBlend(BlendMode mode);

// The generation of the renderer that exists now (0 when none); renderers set it while they live.
unsigned liveRendererGeneration();
unsigned beginRendererGeneration();
void endRendererGeneration(unsigned generation);

}  // namespace sluice::platform

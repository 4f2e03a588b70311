#include "platform/render/render_context.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace sluice::platform {
namespace {

// Both edges of a rectangle rounded to whole pixels. SDL's software renderer cuts a rectangle's
// position and its size to whole pixels apart, which leaves a pixel's gap between pictures that
// meet at a fractional edge (in a window scaled to fit the screen); rounded edges meet exactly,
// whatever draws them.
SDL_FRect snappedToPixels(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return SDL_FRect{x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

unsigned gLiveGeneration = 0;
unsigned gNextGeneration = 1;

// Below this 8-bit opacity a layer changes no channel by more than 1.5 per cent: such layers
// (the nearly transparent touch catchers behind boards and popups) are hit-tested but not drawn,
// which saves a full-screen blend every frame.
constexpr Uint8 kMinVisibleAlpha = 4;

SDL_Color sdlColor(Color c, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0) * c.a;
    return SDL_Color{c.r, c.g, c.b, static_cast<Uint8>(std::lround(a))};
}
}  // namespace

unsigned liveRendererGeneration() { return gLiveGeneration; }
unsigned beginRendererGeneration() {
    gLiveGeneration = gNextGeneration++;
    return gLiveGeneration;
}
void endRendererGeneration(unsigned generation) {
    if (gLiveGeneration == generation) gLiveGeneration = 0;
}

SDL_BlendMode toSdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Screen:
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

void RenderContext::record(const DrawCommand& command) {
    list_.add(command);
    if (command.kind != DrawCommand::Kind::Clip) ++drawCalls_;
}

void RenderContext::drawTexture(Texture& texture, double sx, double sy, double sw, double sh,
                                const Bounds& local, const Affine& world, Color tint, double alpha,
                                BlendMode blend) {
    if (local.empty() || alpha <= 0) return;
    const SDL_Color col = sdlColor(tint, alpha);
    if (col.a < kMinVisibleAlpha) return;
    DrawCommand cmd;
    cmd.texture = &texture;
    cmd.textureSerial = texture.serial();
    cmd.color = col;
    // An opaque picture drawn opaque in the normal mode is a plain copy: no blending needed.
    const bool plainCopy = blend == BlendMode::Normal && texture.opaque() && col.a == 255;
    cmd.blend = plainCopy ? SDL_BLENDMODE_NONE : toSdlBlend(blend);
    cmd.source = SDL_Rect{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw), static_cast<int>(sh)};
    const double sxScale = std::hypot(world.a, world.b), syScale = std::hypot(world.c, world.d);
    // Turned, scaled or mirrored without shear: the software renderer copies such quads far
    // faster than it rasterises two triangles, so only sheared quads go through the geometry.
    if (sxScale > 0 && syScale > 0 && std::abs(world.a * world.c + world.b * world.d) < 1e-6 * sxScale * syScale) {
        const Vec2 centre = world.apply((local.xMin + local.xMax) / 2, (local.yMin + local.yMax) / 2);
        const double w = local.width() * sxScale, h = local.height() * syScale;
        cmd.target = SDL_FRect{static_cast<float>(centre.x - w / 2), static_cast<float>(centre.y - h / 2),
                               static_cast<float>(w), static_cast<float>(h)};
        if (world.axisAligned() && world.a > 0 && world.d > 0) {
            cmd.kind = DrawCommand::Kind::Copy;
            cmd.target = snappedToPixels(cmd.target);
        } else {
            cmd.kind = DrawCommand::Kind::CopyRotated;
            cmd.angle = std::atan2(-world.c, world.d) * 180.0 / 3.14159265358979323846;
            cmd.mirrored = world.determinant() < 0;
        }
        record(cmd);
        return;
    }
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    const float u0 = static_cast<float>(sx) / tw, v0 = static_cast<float>(sy) / th;
    const float u1 = static_cast<float>(sx + sw) / tw, v1 = static_cast<float>(sy + sh) / th;
    const Vec2 p[4] = {world.apply(local.xMin, local.yMin), world.apply(local.xMax, local.yMin),
                       world.apply(local.xMax, local.yMax), world.apply(local.xMin, local.yMax)};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {static_cast<float>(p[i].x), static_cast<float>(p[i].y)};
        v[i].color = col;
        v[i].tex_coord = uv[i];
    }
    cmd.kind = DrawCommand::Kind::Geometry;
    cmd.quad = true;
    cmd.vertexCount = 4;
    cmd.firstVertex = list_.addVertices(v, 4);
    record(cmd);
}

void RenderContext::fillTriangles(const std::vector<Vec2>& points, const Affine& world, Color color,
                                  double alpha, BlendMode blend) {
    if (points.size() < 3 || alpha <= 0) return;
    const SDL_Color col = sdlColor(color, alpha);
    if (col.a < kMinVisibleAlpha) return;
    const size_t count = points.size() / 3 * 3;
    scratch_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p = world.apply(points[i].x, points[i].y);
        scratch_[i].position = {static_cast<float>(p.x), static_cast<float>(p.y)};
        scratch_[i].color = col;
        scratch_[i].tex_coord = {0, 0};
    }
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Geometry;
    cmd.blend = toSdlBlend(blend);
    cmd.vertexCount = static_cast<uint32_t>(count);
    cmd.firstVertex = list_.addVertices(scratch_.data(), count);
    record(cmd);
}

void RenderContext::fillBox(const Bounds& local, const Affine& world, Color color, double alpha, BlendMode blend) {
    if (local.empty() || alpha <= 0) return;
    if (!world.axisAligned()) {
        const Vec2 c[4] = {{local.xMin, local.yMin}, {local.xMax, local.yMin}, {local.xMax, local.yMax}, {local.xMin, local.yMax}};
        fillQuad(c, world, color, alpha, blend);
        return;
    }
    const SDL_Color col = sdlColor(color, alpha);
    if (col.a < kMinVisibleAlpha) return;
    const Bounds d = world.map(local);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::FillRect;
    cmd.target = snappedToPixels(SDL_FRect{static_cast<float>(d.xMin), static_cast<float>(d.yMin), static_cast<float>(d.width()),
                                           static_cast<float>(d.height())});
    cmd.blend = col.a == 255 && blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : toSdlBlend(blend);
    cmd.color = col;
    record(cmd);
}

void RenderContext::fillQuad(const Vec2 (&c)[4], const Affine& world, Color color, double alpha,
                             BlendMode blend) {
    fillTriangles({c[0], c[1], c[2], c[0], c[2], c[3]}, world, color, alpha, blend);
}

void RenderContext::pushClip(const Bounds& r) {
    SDL_Rect rect{static_cast<int>(std::floor(r.xMin)), static_cast<int>(std::floor(r.yMin)),
                  static_cast<int>(std::ceil(r.xMax) - std::floor(r.xMin)),
                  static_cast<int>(std::ceil(r.yMax) - std::floor(r.yMin))};
    rect.w = std::max(rect.w, 0);
    rect.h = std::max(rect.h, 0);
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) out = SDL_Rect{0, 0, 0, 0};
        rect = out;
    }
    clips_.push_back(rect);
    applyClip();
}

void RenderContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void RenderContext::applyClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Clip;
    if (clips_.empty()) {
        cmd.noClip = true;
    } else if (clips_.back().w == 0 || clips_.back().h == 0) {
        // SDL treats an empty rectangle as "no clip"; a 1-pixel box off-screen hides everything.
        cmd.source = SDL_Rect{-10, -10, 1, 1};
    } else {
        cmd.source = clips_.back();
    }
    record(cmd);
}

}  // namespace sluice::platform

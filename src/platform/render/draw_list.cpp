/*
 * Holds a frame's drawing as plain commands plus one vertex array, so that two frames can be
 * compared value by value before any SDL call is made. A list is started with begin, filled
 * through add and addVertices, then measured against another with commonPrefix, whose result feeds
 * sameAs and can serve as the starting point of replay. Geometry commands refer to vertices by
 * index, so they mean something only together with their own list. replay first sets up the target
 * or the clip, then passes the commands in order to replayCommand.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/render/render_context.h"
#include "platform/render/texture.h"

namespace sluice::platform {
namespace {

bool same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
// Floats are compared exactly, so even a tiny shift makes two commands differ.
bool same(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && same(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Compares just the fields that matter for the kind, so leftovers in the others cannot make equal
// drawings look different. Geometry carries its colours in the vertices, which sameCommand checks
// because they live in the lists.
bool same(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case DrawCommand::Kind::Clip: return a.noClip == b.noClip && (a.noClip || same(a.source, b.source));
        case DrawCommand::Kind::Copy:
            return a.textureSerial == b.textureSerial && a.blend == b.blend && same(a.color, b.color) &&
                   same(a.source, b.source) && same(a.target, b.target);
        case DrawCommand::Kind::CopyRotated:
            return a.textureSerial == b.textureSerial && a.blend == b.blend && same(a.color, b.color) &&
                   same(a.source, b.source) && same(a.target, b.target) && a.angle == b.angle && a.mirrored == b.mirrored;
        case DrawCommand::Kind::Geometry:
            return a.textureSerial == b.textureSerial && a.blend == b.blend && a.quad == b.quad && a.vertexCount == b.vertexCount;
        case DrawCommand::Kind::FillRect: return a.blend == b.blend && same(a.color, b.color) && same(a.target, b.target);
    }
    return false;
}

}  // namespace

void DrawList::begin(int outputWidth, int outputHeight, SDL_Rect content, SDL_Color background) {
    clear();
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    content_ = content;
    background_ = background;
}

// Zeroing the size makes a cleared list differ from one begun with a real output size, so their
// common prefix is 0.
void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    outputWidth_ = outputHeight_ = 0;
}

// An index stays valid when the vector reallocates, which a pointer would not. With 4 vertices
// held, adding 6 returns 4 and leaves 10.
uint32_t DrawList::addVertices(const SDL_Vertex* vertices, size_t count) {
    const auto first = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    return first;
}

bool DrawList::sameCommand(const DrawList& other, size_t i) const {
    const DrawCommand& a = commands_[i];
    const DrawCommand& b = other.commands_[i];
    if (!same(a, b)) return false;
    if (a.kind != DrawCommand::Kind::Geometry) return true;
    // One bound serves both ranges because same has already found the counts equal.
    for (uint32_t v = 0; v < a.vertexCount; ++v) {
        if (!same(vertices_[a.firstVertex + v], other.vertices_[b.firstVertex + v])) return false;
    }
    return true;
}

bool DrawList::sameOutput(const DrawList& other) const {
    return outputWidth_ == other.outputWidth_ && outputHeight_ == other.outputHeight_ && same(content_, other.content_) &&
           same(background_, other.background_);
}

size_t DrawList::commonPrefix(const DrawList& other) const {
    if (!sameOutput(other)) return 0;
    const size_t n = std::min(commands_.size(), other.commands_.size());
    size_t i = 0;
    while (i < n && sameCommand(other, i)) ++i;
    return i;
}

// Two empty lists give shared = 0 whether or not their outputs match, hence the separate output
// check.
bool DrawList::sameAs(const DrawList& other, size_t shared) const {
    return shared == commands_.size() && shared == other.commands_.size() && sameOutput(other);
}

void DrawList::replay(RenderContext& ctx, size_t from, size_t keepAt, const std::function<void()>& beforeCommand) const {
    SDL_Renderer* r = ctx.renderer();
    if (from == 0) {
        // The content fill below obeys the clip, so one left over from earlier drawing must go
        // first.
        SDL_RenderSetClipRect(r, nullptr);
        // Bars outside the content area stay black whatever the background colour is.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, background_.r, background_.g, background_.b, 255);
        SDL_RenderFillRect(r, &content_);
    } else {
        // The clip in force where the drawing picks up.
        SDL_RenderSetClipRect(r, nullptr);
        // Walks back to the nearest earlier Clip and applies that one alone, since each Clip
        // replaces the last. With from = 4 and clips at 0 and 2, it tests 3, then 2, and stops. If
        // there is none, the clip stays off.
        for (size_t i = std::min(from, commands_.size()); i-- > 0;) {
            if (commands_[i].kind == DrawCommand::Kind::Clip) {
                replayCommand(ctx, commands_[i]);
                break;
            }
        }
    }
    for (size_t i = from; i < commands_.size(); ++i) {
        // The default keepAt of 0 never gets here, because i must be greater than from.
        if (i == keepAt && i > from && beforeCommand) beforeCommand();
        replayCommand(ctx, commands_[i]);
    }
    // The loop ends before i reaches the list's size, so a keepAt at the very end is handled here.
    if (keepAt == commands_.size() && keepAt > from && beforeCommand) beforeCommand();
}

void DrawList::replayCommand(RenderContext& ctx, const DrawCommand& c) const {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_Renderer* r = ctx.renderer();
    if (c.kind == DrawCommand::Kind::Clip) {
        SDL_RenderSetClipRect(r, c.noClip ? nullptr : &c.source);
        return;
    }
    if (c.kind == DrawCommand::Kind::FillRect) {
        SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(r, &c.target);
        return;
    }
    SDL_Texture* tex = c.texture ? c.texture->textureFor(ctx) : nullptr;
    // Without this, geometry whose texture is unavailable would be drawn as flat coloured
    // triangles.
    if (c.texture && !tex) return;
    if (tex) SDL_SetTextureBlendMode(tex, c.blend);
    if (c.kind == DrawCommand::Kind::Geometry) {
        // Untextured geometry blends by the renderer's draw mode; textured geometry uses the mode
        // set on the texture above.
        if (!tex) SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_RenderGeometry(r, tex, &vertices_[c.firstVertex], static_cast<int>(c.vertexCount), c.quad ? kQuad : nullptr,
                           c.quad ? 6 : 0);
        return;
    }
    SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(tex, c.color.a);
    if (c.kind == DrawCommand::Kind::Copy) {
        SDL_RenderCopyF(r, tex, &c.source, &c.target);
    } else {
        SDL_RenderCopyExF(r, tex, &c.source, &c.target, c.angle, nullptr, c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    // Modulation is state kept on the texture, so it goes back to neutral for whoever draws with
    // it next.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

}  // namespace sluice::platform

/*
 * Draws the display tree in two steps: render first records the stage and overlay as a list of
 * commands, then replays that list only when it differs from the one drawn last. Where the
 * target's pixels can be reached directly, it also saves the picture part way through a replay, so
 * a later frame with the same beginning can start from the copy. The command lists, the saved
 * picture and its command count have to stay in step, so a lost target must go through invalidate
 * before the next render.
 */
#include "platform/render/renderer.h"

#include <SDL.h>

#include <cstring>

#include "platform/display/group.h"
#include "platform/render/draw_list.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_context.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {

std::unique_ptr<Renderer> Renderer::createOffscreen(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    // The screen has no alpha channel; blending onto an opaque target is also the faster path.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    if (!surface) return nullptr;
    RendererPtr r(SDL_CreateSoftwareRenderer(surface.get()));
    if (!r) return nullptr;
    std::unique_ptr<Renderer> out(new Renderer());
    out->surface_ = std::move(surface);
    out->renderer_ = std::move(r);
    // The generation begins only once the renderer exists, so the failure returns above leave none
    // behind to end.
    out->generation_ = beginRendererGeneration();
    return out;
}

uint32_t Renderer::windowFlags(RendererKind kind) { return kind == RendererKind::Software ? 0 : SDL_WINDOW_OPENGL; }

namespace {

// Returns -1 for a driver SDL was not built with; SDL_CreateRenderer takes that value as leave to
// pick the first driver that fits the flags.
int renderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// GL_RENDERER of the current OpenGL context; empty when it cannot be read.
std::string currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // glGetString only answers for a current context, which SDL's OpenGL renderer makes current
    // when it is created.
    if (!getString || !SDL_GL_GetCurrentContext()) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, RendererKind kind) {
    if (!window) return nullptr;
    RendererPtr r;
    RendererKind made = RendererKind::Software;
    if (kind != RendererKind::Software) {
        r.reset(SDL_CreateRenderer(window, renderDriverIndex("opengl"), SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        // Only Auto looks at what OpenGL runs on; an explicit OpenGL request keeps its renderer
        // even on a software rasteriser.
        if (r && kind == RendererKind::Auto) {
            const std::string gl = currentGlRenderer();
            if (isSoftwareRasteriser(gl)) {
                SDL_LogInfo(SDL_LOG_CATEGORY_RENDER, "OpenGL runs on %s: drawing with the software renderer instead", gl.c_str());
                // The OpenGL renderer has to go before the fallback below, because SDL refuses a
                // second renderer for the same window.
                r.reset();
            }
        }
        if (r) made = RendererKind::OpenGL;
    }
    if (!r) {
        // The window's surface must be the video system's own framebuffer, not an OpenGL texture
        // that SDL would otherwise put behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!r) return nullptr;
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = std::move(r);
    out->window_ = window;
    out->kind_ = made;
    out->generation_ = beginRendererGeneration();
    return out;
}

struct Renderer::Lists {
    DrawList drawn, recording, kept;
};

Renderer::Renderer() : lists_(std::make_unique<Lists>()) {}

// The body runs before the members are destroyed, so the generation is over by the time SDL frees
// the renderer and its textures. A Texture that outlives it then lets go of its handle instead of
// destroying it a second time.
Renderer::~Renderer() { endRendererGeneration(generation_); }

int Renderer::pixelWidth() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return w;
}

int Renderer::pixelHeight() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return h;
}

Letterbox Renderer::letterbox(double contentW, double contentH) const {
    return fitContent(ContentArea{contentW, contentH}, pixelWidth(), pixelHeight());
}

// Parents are drawn before their children, and an invisible or fully transparent object hides its
// whole subtree. Alpha multiplies on the way down: a child at 0.5 in a group at 0.5 is drawn at
// 0.25.
void Renderer::drawTree(RenderContext& ctx, const DisplayObject& obj, const Affine& parent, double alpha) {
    if (!obj.isVisible || obj.alpha <= 0) return;
    const Affine world = parent * obj.localTransform();
    const double a = alpha * obj.alpha;
    obj.draw(ctx, world, a);
    const Group* g = obj.asGroup();
    if (!g || g->numChildren() == 0) return;
    // Pushed after the group's own draw, so the clip limits the children only; the pop below must
    // match it, or later siblings would be clipped too.
    if (g->clip) ctx.pushClip(world.map(*g->clip));
    for (const auto& child : g->children()) drawTree(ctx, *child, world, a);
    if (g->clip) ctx.popClip();
}

namespace {

// Same size and format: row by row.
void copyPixels(SDL_Surface* from, SDL_Surface* to) {
    if (SDL_MUSTLOCK(from)) SDL_LockSurface(from);
    if (SDL_MUSTLOCK(to)) SDL_LockSurface(to);
    // Counts pixel bytes, not pitch: the two surfaces may pad their rows differently, so each side
    // steps by its own pitch.
    const size_t row = static_cast<size_t>(from->w) * from->format->BytesPerPixel;
    for (int y = 0; y < from->h; ++y) {
        std::memcpy(static_cast<Uint8*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch,
                    static_cast<const Uint8*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch, row);
    }
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
    if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
}

// A null surface matches nothing, which makes keepPicture allocate its first copy and stops render
// from restoring a missing one.
bool sameShape(const SDL_Surface* a, const SDL_Surface* b) {
    return a && b && a->w == b->w && a->h == b->h && a->format->format == b->format->format;
}

}  // namespace

// Gives nullptr for an OpenGL window, and render then neither keeps nor restores a picture.
SDL_Surface* Renderer::directTarget() const {
    if (surface_) return surface_.get();
    // The software renderer of a window draws straight into the window's surface.
    if (window_ && kind_ == RendererKind::Software) return SDL_GetWindowSurface(window_);
    return nullptr;
}

void Renderer::invalidate() {
    lists_->drawn.clear();
    kept_.reset();
    keptAt_ = 0;
}

// Called during the replay, once the first at commands are drawn. SDL batches its drawing, so
// without the flush the copy could lack some of them.
void Renderer::keepPicture(SDL_Surface* target, size_t at) {
    SDL_RenderFlush(renderer_.get());
    if (!sameShape(kept_.get(), target)) {
        kept_.reset(SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, target->format->BitsPerPixel, target->format->format));
    }
    if (!kept_) return;
    copyPixels(target, kept_.get());
    // Copied, not swapped, because render still needs the recording to become the drawn list.
    lists_->kept = lists_->recording;
    keptAt_ = at;
}

bool Renderer::render(Runtime& runtime, bool presentNow) {
    const Letterbox box = letterbox(runtime.contentWidth(), runtime.contentHeight());
    // Adding 0.5 rounds the size to the nearest pixel: a width of 320 at scale 2.0833 is 666.66
    // and becomes 667, where the cast alone would give 666.
    const SDL_Rect content{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                           static_cast<int>(runtime.contentWidth() * box.scale + 0.5),
                           static_cast<int>(runtime.contentHeight() * box.scale + 0.5)};
    lists_->recording.begin(pixelWidth(), pixelHeight(), content, SDL_Color{background.r, background.g, background.b, 255});
    RenderContext ctx(renderer_.get(), generation_, box.scale, lists_->recording);
    // Nothing is drawn on the bars.
    ctx.pushClip(Bounds::of(content.x, content.y, content.w, content.h));
    // Scales first, then shifts: with scale 2 and offset 100, content x 10 lands on device x 120.
    const Affine device = Affine::translate(box.offsetX, box.offsetY) * Affine::scale(box.scale, box.scale);
    drawTree(ctx, runtime.stage(), device, 1.0);
    drawTree(ctx, runtime.overlay(), device, 1.0);
    ctx.popClip();
    lastDrawCalls_ = ctx.drawCalls();
    // Where this frame parts from the last one drawn; nowhere is the same picture.
    const size_t shared = redrawAlways ? 0 : lists_->recording.commonPrefix(lists_->drawn);
    if (!redrawAlways && lists_->recording.sameAs(lists_->drawn, shared)) return false;

    SDL_Surface* target = redrawAlways ? nullptr : directTarget();
    size_t from = 0;
    // The copy is usable only if the target still has its size and format and this frame repeats
    // at least the keptAt_ commands the copy contains.
    if (target && keptAt_ > 0 && sameShape(kept_.get(), target) && lists_->recording.commonPrefix(lists_->kept) >= keptAt_) {
        // Drawing still queued in SDL would otherwise run after the copy and paint over it.
        SDL_RenderFlush(renderer_.get());
        copyPixels(kept_.get(), target);
        from = keptAt_;
    }
    // The next frames of an animation likely part from this one where it parted from the last.
    const size_t parts = target ? shared : 0;
    // A new copy is wanted only beyond the restored point: restored at 40 with 60 shared, the
    // replay starts at 40 and keeps at 60; with 30 shared, the old copy stays.
    lists_->recording.replay(ctx, from, parts > from ? parts : 0, [&] { keepPicture(target, parts); });
    // Must follow the replay, which reads the recording; the former drawn list becomes the next
    // frame's recording.
    std::swap(lists_->drawn, lists_->recording);
    ++picturesDrawn_;
    if (presentNow) present();
    return true;
}

void Renderer::present() { SDL_RenderPresent(renderer_.get()); }

bool Renderer::savePNG(const std::string& path) {
    SurfacePtr shot;
    if (surface_) {
        shot.reset(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    } else {
        const int w = pixelWidth(), h = pixelHeight();
        shot.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
        // Reads back the current output, so a window has to be captured before it is presented.
        if (shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) != 0)
            shot.reset();
    }
    if (!shot) return false;
    // Screens are opaque: save without an alpha channel so viewers show what the player sees.
    const SurfacePtr rgb(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGB24, 0));
    shot.reset();
    return rgb && writePNGFile(rgb.get(), path);
}

}  // namespace sluice::platform

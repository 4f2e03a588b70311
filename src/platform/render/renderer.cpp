#include "platform/render/renderer.h"

#include <SDL.h>

#include "platform/display/group.h"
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
    out->generation_ = beginRendererGeneration();
    return out;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    RendererPtr r(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!r) r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!r) return nullptr;
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = std::move(r);
    out->window_ = window;
    out->generation_ = beginRendererGeneration();
    return out;
}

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

void Renderer::drawTree(RenderContext& ctx, const DisplayObject& obj, const Affine& parent, double alpha) {
    if (!obj.isVisible || obj.alpha <= 0) return;
    const Affine world = parent * obj.localTransform();
    const double a = alpha * obj.alpha;
    obj.draw(ctx, world, a);
    const Group* g = obj.asGroup();
    if (!g || g->numChildren() == 0) return;
    if (g->clip) ctx.pushClip(world.map(*g->clip));
    for (const auto& child : g->children()) drawTree(ctx, *child, world, a);
    if (g->clip) ctx.popClip();
}

void Renderer::render(Runtime& runtime, bool presentNow) {
    const Letterbox box = letterbox(runtime.contentWidth(), runtime.contentHeight());
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    // Bars outside the content area stay black whatever the background colour is.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_Rect content{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                     static_cast<int>(runtime.contentWidth() * box.scale + 0.5),
                     static_cast<int>(runtime.contentHeight() * box.scale + 0.5)};
    SDL_SetRenderDrawColor(renderer_.get(), background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer_.get(), &content);

    RenderContext ctx(renderer_.get(), generation_, box.scale);
    // Nothing is drawn on the bars.
    ctx.pushClip(Bounds::of(content.x, content.y, content.w, content.h));
    const Affine device = Affine::translate(box.offsetX, box.offsetY) * Affine::scale(box.scale, box.scale);
    drawTree(ctx, runtime.stage(), device, 1.0);
    drawTree(ctx, runtime.overlay(), device, 1.0);
    ctx.popClip();
    lastDrawCalls_ = ctx.drawCalls();
    if (presentNow) present();
}

void Renderer::present() { SDL_RenderPresent(renderer_.get()); }

bool Renderer::savePNG(const std::string& path) {
    SurfacePtr shot;
    if (surface_) {
        shot.reset(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    } else {
        const int w = pixelWidth(), h = pixelHeight();
        shot.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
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

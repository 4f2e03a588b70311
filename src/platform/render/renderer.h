#pragma once
// Draws the display tree into a window or an offscreen picture: the content area is scaled
// uniformly into the target, centred, with bars where the aspect ratios differ. A frame whose
// drawing equals the last one drawn is neither drawn nor presented.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/sdl_handles.h"
#include "platform/device/content_area.h"
#include "platform/render/renderer_choice.h"

namespace sluice::platform {

class Runtime;
class DisplayObject;

class Renderer {
public:
    // A software renderer drawing into a picture of w by h pixels; nullptr on failure.
    static std::unique_ptr<Renderer> createOffscreen(int w, int h);
    // A renderer of the kind for a window: software; OpenGL; or for Auto, OpenGL unless it turns
    // out to run on a software rasteriser. Software stands in when OpenGL cannot be had; nullptr
    // on failure. The window must have been made with windowFlags(kind).
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, RendererKind kind);
    // The SDL window flags a renderer of the kind needs, so the window is made only once.
    static uint32_t windowFlags(RendererKind kind);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Records the stage and the overlay. When that drawing differs from the one drawn last (or
    // always, see redrawAlways), clears, draws and presents unless asked not to (a capture reads
    // the picture before it is presented, as windows do not keep it afterwards). True when it drew.
    bool render(Runtime& runtime, bool present = true);
    void present();
    // The next render draws whatever it records, from the start: the target lost its pixels (a
    // window exposed or resized, a reset device).
    void invalidate();
    // Draw on every render, as before change detection (benchmarks of the drawing cost).
    bool redrawAlways = false;
    // Renders that drew, since the start.
    uint64_t picturesDrawn() const { return picturesDrawn_; }
    // "software" or "opengl": what draws the window (or the offscreen picture).
    const char* kindName() const { return rendererKindName(kind_); }
    // The pixels of the last frame as a PNG file; false when it cannot be written.
    bool savePNG(const std::string& path);
    // Output size in pixels (a window's may change when it is resized).
    int pixelWidth() const;
    int pixelHeight() const;
    Letterbox letterbox(double contentW, double contentH) const;

    Color background{0, 0, 0, 255};
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    Renderer();
    void drawTree(class RenderContext& ctx, const DisplayObject& obj, const Affine& parent, double alpha);
    // The pixels the renderer draws into, when they can be read and written directly.
    SDL_Surface* directTarget() const;
    void keepPicture(SDL_Surface* target, size_t at);

    SurfacePtr surface_;  // offscreen target; declared first, so the renderer drawing into it goes first
    RendererPtr renderer_;
    SDL_Window* window_ = nullptr;  // owned by the app
    unsigned generation_ = 0;
    RendererKind kind_ = RendererKind::Software;
    int lastDrawCalls_ = 0;
    uint64_t picturesDrawn_ = 0;
    // What the target shows now, this frame's list (swapped in when drawn), and the list of the
    // kept picture (see kept_); their commands hold SDL's types, so they live in the source.
    struct Lists;
    std::unique_ptr<Lists> lists_;
    // The target's picture once the first keptAt_ commands of the kept list were drawn: a frame
    // that starts with the same commands starts from it (an animation in front of a still scene).
    SurfacePtr kept_;
    size_t keptAt_ = 0;
};

}  // namespace sluice::platform

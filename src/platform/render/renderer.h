#pragma once
// Draws the display tree into a window or an offscreen picture: the content area is scaled
// uniformly into the target, centred, with bars where the aspect ratios differ.

#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/sdl_handles.h"
#include "platform/device/content_area.h"

namespace sluice::platform {

class Runtime;
class DisplayObject;

class Renderer {
public:
    // A software renderer drawing into a picture of w by h pixels; nullptr on failure.
    static std::unique_ptr<Renderer> createOffscreen(int w, int h);
    // A renderer for a window (accelerated when available, else software); nullptr on failure.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears and draws the stage and the overlay; presents unless asked not to (a capture
    // reads the picture before it is presented, as windows do not keep it afterwards).
    void render(Runtime& runtime, bool present = true);
    void present();
    // The pixels of the last frame as a PNG file; false when it cannot be written.
    bool savePNG(const std::string& path);
    // Output size in pixels (a window's may change when it is resized).
    int pixelWidth() const;
    int pixelHeight() const;
    Letterbox letterbox(double contentW, double contentH) const;

    Color background{0, 0, 0, 255};
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    Renderer() = default;
    void drawTree(class RenderContext& ctx, const DisplayObject& obj, const Affine& parent, double alpha);

    SurfacePtr surface_;  // offscreen target; declared first, so the renderer drawing into it goes first
    RendererPtr renderer_;
    SDL_Window* window_ = nullptr;  // owned by the app
    unsigned generation_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace sluice::platform

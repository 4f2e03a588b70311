/*
 * Draws a small box with the frame rate and texture memory at the top of the runtime's overlay.
 * new_ builds the display objects and registers a frame listener, which drives onFrame; that
 * stores each rate in a ring of SAMPLES entries and rewrites both texts. The raw pointers belong
 * to the runtime's display tree, so alive_ tells reset whether they may still be used.
 */
#include "common/toolkit/fps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/render/texture.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

// Texts are centred on their origin; the overlay places them by their left and top edges.
void placeTopLeft(platform::Text& t, double left, double top) {
    t.x = left + t.width() / 2;
    t.y = top + t.height() / 2;
}

}  // namespace

PerformanceOutput& PerformanceOutput::new_() {
    platform::Runtime* rt = platform::Runtime::current();
    // A set group pointer blocks a rebuild even if its runtime is gone, so reset has to run before
    // an overlay can be made for another runtime.
    if (group || !rt) return *this;
    group = rt->overlay().add<platform::Group>();
    rt->overlay().insert(0, group);  // below any alert
    group->id = "fps";
    auto* back = group->add<platform::Rect>(175, 50);
    back->color = {0, 0, 0, 255};
    // Centre of a 175 wide box whose left edge is at -50: 37.5.
    back->x = -50 + 175.0 / 2;
    back->y = 25;
    memory = group->add<platform::Text>(platform::TextOptions{"0/10", platform::kSystemFont, 15});
    placeTopLeft(*memory, 20, 0);
    framerate = group->add<platform::Text>(platform::TextOptions{"0", "AmericanTypewriter", 20});
    placeTopLeft(*framerate, 30, memory->height());
    group->x = rt->contentWidth() / 2;
    alive_ = group->weak_from_this();
    previous_ = 0;
    // It reports the frames that run; it does not keep them coming.
    listener_ = rt->addFrameListener([this](const platform::FrameEvent& e) { onFrame(e.time); }, {}, false);
    return *this;
}

int PerformanceOutput::lowest() const {
    // Without samples the result stays MAX_RATE. Only the first filled_ slots count, since the
    // zeros in unused ones would win.
    int low = MAX_RATE;
    for (int i = 0; i < filled_; ++i) low = std::min(low, samples_[static_cast<size_t>(i)]);
    return low;
}

void PerformanceOutput::onFrame(double now) {
    const double frameTime = now - previous_;
    previous_ = now;
    // A 16 ms frame gives 62. A zero or negative step counts as MAX_RATE, and the cap is applied
    // before the cast to keep the value in int range.
    const int rate = frameTime > 0 ? static_cast<int>(std::min<double>(MAX_RATE, std::floor(1000.0 / frameTime))) : MAX_RATE;
    samples_[static_cast<size_t>(next_)] = rate;
    next_ = (next_ + 1) % SAMPLES;
    filled_ = std::min(filled_ + 1, SAMPLES);
    if (!framerate || !memory) return;
    framerate->setText("FPS: " + std::to_string(rate) + "(min: " + std::to_string(lowest()) + ")");
    // The new text may differ in width, so the centre is recomputed to keep the left edge at 30.
    placeTopLeft(*framerate, 30, memory->height());
    char mem[64];
    std::snprintf(mem, sizeof mem, "Mem: %g mb", static_cast<double>(platform::Texture::memoryInUse()) / 1000000.0);
    memory->setText(mem);
    placeTopLeft(*memory, 20, 0);
}

void PerformanceOutput::reset() {
    // The runtime that owned the overlay may be gone already; then so is everything here.
    if (auto g = alive_.lock()) {
        if (platform::Runtime* rt = platform::Runtime::current(); rt && listener_) rt->removeFrameListener(listener_);
        group->removeSelf();
    }
    alive_.reset();
    group = nullptr;
    memory = framerate = nullptr;
    samples_.fill(0);
    filled_ = next_ = 0;
    previous_ = 0;
    listener_ = 0;
}

}  // namespace sluice

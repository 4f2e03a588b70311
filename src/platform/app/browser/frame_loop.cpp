#include "platform/app/frame_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/app/app.h"
#include "platform/app/browser/page_hooks.h"
#include "platform/app/platform.h"

namespace sluice::platform {

namespace {

double gLoopStart = 0;

// Called by the browser before it paints (about 60 times a second while the page is shown);
// the runtime's frames keep their own rate, so some calls only read the events.
void pass(void* app) {
    auto& self = *static_cast<App*>(app);
    const double start = emscripten_get_now();
    const auto wait = self.windowPass(start - gLoopStart);
    // A pass that ran a frame asks for no wait before the next one.
    if (wait && *wait == 0.0) recordFrameTime(emscripten_get_now() - start);
    if (wait) return;
    emscripten_cancel_main_loop();
    self.sendSystemEvent(SystemEvent::Exit);
}

// A hidden page gets no frames until it is shown again, as an app sent to the background:
// the game hears of both.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* app) {
    static_cast<App*>(app)->sendSystemEvent(event->hidden ? SystemEvent::Suspend : SystemEvent::Resume);
    return EM_FALSE;
}

}  // namespace

int runFrameLoop(App& app) {
    gLoopStart = emscripten_get_now();
    emscripten_set_visibilitychange_callback(&app, EM_FALSE, &visibilityChanged);
    // Frame rate 0: the browser's own frame callback. The call does not return (the page runs on).
    emscripten_set_main_loop_arg(&pass, &app, 0, 1);
    return app.exitCode();
}

}  // namespace sluice::platform

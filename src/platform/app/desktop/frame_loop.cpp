#include "platform/app/frame_loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/app/app.h"

namespace sluice::platform {

int runFrameLoop(App& app) {
    const Uint64 start = SDL_GetTicks64();
    while (const auto wait = app.windowPass(static_cast<double>(SDL_GetTicks64() - start))) {
        if (*wait > 0.5) SDL_Delay(static_cast<Uint32>(std::max(1.0, *wait - 0.5)));
    }
    return app.exitCode();
}

}  // namespace sluice::platform

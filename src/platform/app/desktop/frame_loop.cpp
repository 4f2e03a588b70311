#include "platform/app/frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"

namespace sluice::platform {

int runFrameLoop(App& app) {
    const Uint64 start = SDL_GetTicks64();
    while (const auto wait = app.windowPass(static_cast<double>(SDL_GetTicks64() - start))) {
        // Sleeps in the event wait, so input (and a worker's wake-up event) ends the sleep at once.
        if (std::isinf(*wait)) {
            SDL_WaitEvent(nullptr);
        } else if (*wait > 0.5) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(std::ceil(*wait - 0.5), 1.0, 1e9)));
        }
    }
    return app.exitCode();
}

}  // namespace sluice::platform

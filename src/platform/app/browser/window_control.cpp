#include "platform/app/window_control.h"

namespace sluice::platform {

// The page is the window: its size is the browser's, and F11 is the browser's own full screen.
std::unique_ptr<WindowControl> createWindowControl(SDL_Window*) { return nullptr; }

// A page runs until the player closes it.
bool programMayQuit() { return false; }

}  // namespace sluice::platform

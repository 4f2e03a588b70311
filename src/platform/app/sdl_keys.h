#pragma once
// SDL's key events as the engine's: the key by what its cap says in the player's layout (so
// Ctrl+Z is the key marked Z on a German keyboard too) and the modifiers held.

#include <SDL_events.h>

#include "platform/input/keys.h"

namespace sluice::platform {

KeyEvent keyEventOf(const SDL_KeyboardEvent& e);

}  // namespace sluice::platform

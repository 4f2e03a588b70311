/*
 * Translates an SDL keyboard event into the engine's own: the key code is mapped by ranges and a
 * table, and the modifiers and repeat flag are copied beside it. A code without a mapping becomes
 * Key::Other, so every event yields a result.
 */
#include "platform/app/sdl_keys.h"

namespace sluice::platform {
namespace {

Key keyOf(SDL_Keycode sym) {
    // The offset carries over, so SDLK_c becomes Key::A + 2. This and the next two lines need the
    // letters, digits and function keys of Key to stay in unbroken order.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN:
        // The keypad's Enter counts as the main Return key.
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_PAUSE: return Key::Pause;
        default: return Key::Other;
    }
}

}  // namespace

KeyEvent keyEventOf(const SDL_KeyboardEvent& e) {
    const Uint16 mod = e.keysym.mod;
    KeyEvent event;
    event.key = keyOf(e.keysym.sym);
    // Each KMOD mask used here joins the left and right key, so any bit in it is enough; comparing
    // with the whole mask would require both.
    event.mods.ctrl = (mod & KMOD_CTRL) != 0;
    event.mods.shift = (mod & KMOD_SHIFT) != 0;
    event.mods.alt = (mod & KMOD_ALT) != 0;
    event.mods.gui = (mod & KMOD_GUI) != 0;
    event.repeat = e.repeat != 0;
    return event;
}

}  // namespace sluice::platform

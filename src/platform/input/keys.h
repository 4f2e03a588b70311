#pragma once
// Keys of a desktop keyboard (and of game pads, whose buttons arrive as the keys that do the same:
// see app/gamepads.h) as one event type: the key, the modifiers held with it and whether it is a
// repeat of a key held down. Scripts and tests name them as "ctrl+z", "ctrl+shift+z", "r",
// "f11", "escape".

#include <optional>
#include <string>
#include <string_view>

namespace sluice::platform {

enum class Key {
    Other,
    Backspace, Return, Escape, Tab, Space, Delete,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Pause,  // the keyboard's Pause key and a game pad's Start button
};

struct KeyMods {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool gui = false;  // the Windows or Command key
    bool operator==(const KeyMods&) const = default;
};

struct KeyEvent {
    Key key = Key::Other;
    KeyMods mods{};
    bool repeat = false;  // sent again while the key is held down

    // The key pressed with exactly these modifiers.
    bool is(Key k, KeyMods m = {}) const { return key == k && mods == m; }
};

// The key's name in scripts: "backspace", "return", "escape", "tab", "space", "delete", "left",
// "right", "up", "down", "home", "end", "pageup", "pagedown", "f1".."f12", "a".."z", "0".."9", "pause";
// "" for Other.
std::string_view keyName(Key key);
// A key with its modifiers written as "ctrl+shift+z": modifier words (ctrl, shift, alt, gui)
// joined by '+' in front of one key name, in any case. Nothing for an unknown word, a missing
// key or a modifier given twice.
std::optional<KeyEvent> parseKeyEvent(std::string_view text);
// The event written the way parseKeyEvent reads it ("ctrl+shift+z").
std::string keyEventText(const KeyEvent& event);

}  // namespace sluice::platform

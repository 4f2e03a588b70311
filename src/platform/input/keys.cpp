/*
 * Converts key events to and from text such as "ctrl+shift+z". Both directions share one name
 * table indexed by the Key value: parsing searches it for the last word, after turning the words
 * before it into modifier flags, and writing looks the name up directly.
 */
#include "platform/input/keys.h"

#include <array>
#include <cctype>

namespace sluice::platform {
namespace {

// The order must match the Key enum entry for entry. The size comes from Key::Pause, so a key
// added after Pause would fall outside the table and have no name.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Pause) + 1> kNames{
    "",       "backspace", "return", "escape", "tab",    "space",    "delete", "left", "right", "up",
    "down",   "home",      "end",    "pageup", "pagedown", "f1",     "f2",     "f3",   "f4",    "f5",
    "f6",     "f7",        "f8",     "f9",     "f10",    "f11",      "f12",    "a",    "b",     "c",
    "d",      "e",         "f",      "g",      "h",      "i",        "j",      "k",    "l",     "m",
    "n",      "o",         "p",      "q",      "r",      "s",        "t",      "u",    "v",     "w",
    "x",      "y",         "z",      "0",      "1",      "2",        "3",      "4",    "5",     "6",
    "7",      "8",         "9",      "pause",
};

std::optional<Key> keyNamed(std::string_view word) {
    // Starts at 1 to pass over the empty name of Other; otherwise "ctrl+", which leaves an empty
    // last word, would parse as a key.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == word) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<KeyEvent> parseKeyEvent(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    KeyEvent event;
    std::string_view rest = lower;
    while (true) {
        const std::size_t plus = rest.find('+');
        const std::string_view word = rest.substr(0, plus);
        if (plus == std::string_view::npos) {
            const auto key = keyNamed(word);
            if (!key) return std::nullopt;
            event.key = *key;
            return event;
        }
        bool* flag = word == "ctrl"    ? &event.mods.ctrl
                     : word == "shift" ? &event.mods.shift
                     : word == "alt"   ? &event.mods.alt
                     : word == "gui"   ? &event.mods.gui
                                       : nullptr;
        // A flag already set means a repeated modifier, so "ctrl+ctrl+z" fails at its second word.
        if (!flag || *flag) return std::nullopt;
        *flag = true;
        rest = rest.substr(plus + 1);
    }
}

// Modifiers come out in a fixed order, so an event parsed from "Shift+Ctrl+Z" is written
// "ctrl+shift+z". The repeat flag is not written.
std::string keyEventText(const KeyEvent& event) {
    std::string text;
    if (event.mods.ctrl) text += "ctrl+";
    if (event.mods.shift) text += "shift+";
    if (event.mods.alt) text += "alt+";
    if (event.mods.gui) text += "gui+";
    return text + std::string(keyName(event.key));
}

}  // namespace sluice::platform

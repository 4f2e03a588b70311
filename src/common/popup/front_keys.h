#pragma once
// The desktop keyboard goes to whatever is in front: the topmost alert, else the topmost popup,
// else the current screen. Escape presses the alert's cancel button, or the popup's or
// screen's back, close or pause button, as a tap on the button would, so the key can never do
// what the button would not; every other key is offered to the popup's or screen's onKey
// (Ctrl+Z on the level play screen, say), and to nothing while an alert is up.

#include "platform/input/keys.h"

namespace sluice {

// Starts listening to the keyboard of the current runtime; once per runtime.
void installFrontKeys();

// What one Escape press does; true when a button was pressed.
bool pressBackButton();
// Gives a key to the popup or screen in front; true when it took it. While a popup is up the
// screen under it gets no key, as it gets no touch.
bool sendKeyToFront(const platform::KeyEvent& event);

}  // namespace sluice

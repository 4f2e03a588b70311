#pragma once
// The keyboard's focus among the buttons of whatever is in front: the topmost alert, else the
// topmost popup, else the current screen. Arrow keys move it to the nearest button that way,
// Tab and Shift+Tab through the buttons in reading order; Return and Space press the button
// it is on, as a tap on it would. It starts out hidden: the first of these keys shows it on the
// front's first button (focusButtonId of the screen or popup, else the first in reading order)
// and presses nothing. Only buttons that a tap at their centre would reach count, so nothing
// under a modal backdrop, clipped away or off the screen takes the focus.

#include "platform/input/keys.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice {

// Moves or uses the focus; true when the key was one of its own.
bool moveButtonFocus(const platform::KeyEvent& event);
// The button the focus is shown on; nullptr when none.
platform::DisplayObject* focusedButton();
// Shows the focus on this button (a pressable), or hides it (nullptr).
void focusButton(platform::DisplayObject* button);

}  // namespace sluice

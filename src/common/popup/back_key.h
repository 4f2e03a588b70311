#pragma once
// The Escape key of the desktop: it presses the back, close or pause button of whatever is in
// front - the topmost alert (its cancel button), else the topmost popup, else the current
// screen - as a tap on that button would, so the key can never do what the button would not.

namespace sluice {

// Starts listening to the keyboard of the current runtime; once per runtime.
void installBackKey();

// What one Escape press does; true when a button was pressed.
bool pressBackButton();

}  // namespace sluice

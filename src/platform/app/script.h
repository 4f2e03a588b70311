#pragma once
// Automation scripts: one step a line, run against the real program at content coordinates
// through the same input path as a player's.
//   wait MS | touch began|moved|ended|cancelled X Y | tap X Y | drag X1 Y1 X2 Y2 MS
//   press ID | type TEXT | key [MOD+]NAME | clipboard TEXT | alert N | suspend | resume
//   hover X Y | wheel X Y DX DY
//   pad attach|detach | pad press|down|up BUTTON | pad stick X Y
//   screenshot FILE | dump FILE | memory FILE | frames FILE | listen MS | settle | quit
// hover moves the mouse pointer with no button down; wheel turns the wheel over a point (DY > 0
// away from the player). pad works a virtual game pad: BUTTON is an SDL name (a, b, x, y, start,
// back, dpleft, dpright, dpup, dpdown, leftshoulder, rightshoulder), press holds it down for one
// pass of the events, stick sets the left stick (-1 to 1 on each axis).
// clipboard puts TEXT on the clipboard, as copying it in another program would.
// memory appends a line "<clock ms> heap=<bytes> rss=<bytes>" to FILE (see memory_use.h);
// frames appends "<clock ms> run=<frames run> drawn=<pictures drawn>" (both since the start).
// listen holds the program, in real time, until the audio device has mixed MS more of its output
// (to hear what SDL's disk driver writes at that moment); the clock stands still meanwhile.
// settle waits, with the clock standing still, until the work running off the event thread has
// finished, and hands its results over at once (a hint's search or a board's check, say).
// Blank lines and lines starting with # are skipped.

#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/input/keys.h"

namespace sluice::platform {

struct ScriptStep {
    enum class Kind {
        Wait, Touch, Tap, Drag, Press, Type, Key, Clipboard, Alert, Suspend, Resume, Hover, Wheel, Pad,
        Screenshot, Dump, Memory, Frames, Listen, Settle, Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    TouchPhase phase = TouchPhase::Began;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ms = 0;
    int number = 0;
    std::string text;  // id, typed text, key name, file, or a pad's action
    std::string button;  // pad press, down and up: the button
    KeyEvent key;      // key steps: the key with its modifiers
};

// The steps of a script; nothing, with "line N: ..." in error, for a malformed step.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& source, std::string& error);

}  // namespace sluice::platform

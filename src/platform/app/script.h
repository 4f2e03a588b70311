#pragma once
// Automation scripts: one step a line, run against the real program at content coordinates
// through the same input path as a player's.
//   wait MS | touch began|moved|ended|cancelled X Y | tap X Y | drag X1 Y1 X2 Y2 MS
//   press ID | type TEXT | key [MOD+]NAME | clipboard TEXT | alert N | suspend | resume
//   screenshot FILE | dump FILE | memory FILE | listen MS | await | quit
// memory appends a line "<clock ms> heap=<bytes> rss=<bytes>" to FILE (see memory_use.h).
// listen holds the program, in real time, until the audio device has mixed MS more of its output
// (to hear what SDL's disk driver writes at that moment); the clock stands still meanwhile.
// clipboard puts TEXT on the clipboard, as copying it in another program would.
// await holds the program, in real time, until the work started off the event thread has
// finished, and hands its results to the game; the clock stands still meanwhile.
// Blank lines and lines starting with # are skipped.

#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/input/keys.h"

namespace sluice::platform {

struct ScriptStep {
    enum class Kind { Wait, Touch, Tap, Drag, Press, Type, Key, Clipboard, Alert, Suspend, Resume, Screenshot, Dump, Memory, Listen, Await, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    TouchPhase phase = TouchPhase::Began;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ms = 0;
    int number = 0;
    std::string text;  // id, typed text, key name or file
    KeyEvent key;      // key steps: the key with its modifiers
};

// The steps of a script; nothing, with "line N: ..." in error, for a malformed step.
std::optional<std::vector<ScriptStep>> parseScript(const std::string& source, std::string& error);

}  // namespace sluice::platform

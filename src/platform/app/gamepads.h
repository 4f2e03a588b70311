#pragma once
// Game pads (SDL's game controllers), plugged in and out while the game runs. Their buttons come
// in as the keys that do the same on a keyboard, so every screen that knows the keyboard knows
// the pad: the D-pad and the left stick are the arrow keys, A is Return, B is Escape (back),
// X is Backspace (undo), Y is H (hint), Start is Pause, the shoulder buttons are Page Up and
// Page Down. A direction held down repeats, on the runtime's clock.
//
// A virtual pad (SDL's virtual joystick) stands in for a real one in scripts and tests; headless
// runs listen to virtual pads only, so a pad left on the desk never plays a test.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/keys.h"

namespace sluice::platform {

class Runtime;

class Gamepads {
public:
    // A held direction repeats after this long, then at this interval.
    static constexpr double REPEAT_DELAY_MS = 400;
    static constexpr double REPEAT_MS = 130;
    // The stick counts as pushed beyond this share of its travel, and as let go below the
    // second (so a stick resting near the first does not flutter).
    static constexpr double STICK_PUSHED = 0.5;
    static constexpr double STICK_RELEASED = 0.3;

    // virtualOnly: only virtual pads are opened (headless runs).
    Gamepads(Runtime& runtime, bool virtualOnly);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem; false (no pads, ever) when it cannot start.
    bool start();

    // Acts on a controller event of a window's event stream; other events are let be.
    void handle(const SDL_Event& e);
    // Without a window: lets SDL read the pads and handles what they sent.
    void pump();
    // After the events of a pass were handled: a virtual button pressed for one pass goes up.
    void afterEvents();

    // The key a pad button stands for; nothing for a button that does nothing.
    static std::optional<Key> keyOfButton(SDL_GameControllerButton button);

    // The virtual pad of scripts. Each is false, with a reason, when it cannot be done.
    bool attachVirtual(std::string& error);
    bool detachVirtual(std::string& error);
    // A button by its SDL name ("a", "start", "dpleft", "leftshoulder"...): down, up, or down
    // for one pass of the events (a press).
    enum class Press { Down, Up, Tap };
    bool setVirtualButton(std::string_view name, Press press, std::string& error);
    // The left stick at (x, y), each from -1 to 1.
    bool setVirtualStick(double x, double y, std::string& error);

private:
    enum class Dir { None, Left, Right, Up, Down };
    static Key keyOfDir(Dir dir);
    static Dir dirOfButton(SDL_GameControllerButton button);
    void opened(int deviceIndex);
    void closed(SDL_JoystickID instance);
    void buttonDown(SDL_GameControllerButton button);
    void buttonUp(SDL_GameControllerButton button);
    void stickMoved(SDL_JoystickID instance, SDL_GameControllerAxis axis, Sint16 value);
    void setStickDir(SDL_JoystickID instance, Dir dir);
    void holdDirection(Dir dir);
    void releaseDirection(Dir dir);
    void scheduleRepeat(double delayMs);
    void send(Key key, bool repeat);

    Runtime& runtime_;
    bool virtualOnly_;
    bool started_ = false;
    struct Pad {
        SDL_GameController* controller = nullptr;
        Sint16 x = 0, y = 0;
        Dir stick = Dir::None;
    };
    std::map<SDL_JoystickID, Pad> pads_;
    Dir held_ = Dir::None;
    uint64_t repeatTimer_ = 0;

    SDL_Joystick* virtualJoystick_ = nullptr;
    std::vector<SDL_GameControllerButton> releaseAfterPass_;
};

}  // namespace sluice::platform

/*
 * Turns controller events into key presses on the runtime's keyboard. Buttons map straight to
 * keys, while the D-pad and the left stick of the opened pads share one held direction, which a
 * runtime timer repeats. A virtual pad is driven through SDL's joystick state, so its input comes
 * back as controller events and takes the same path as a real pad's. start() must succeed before
 * pump() or attachVirtual() can do anything, and afterEvents() has to follow the handling of each
 * pass for taps to end.
 */
#include "platform/app/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/keyboard_focus.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

constexpr double kAxisMax = 32767.0;

}  // namespace

Gamepads::Gamepads(Runtime& runtime, bool virtualOnly) : runtime_(runtime), virtualOnly_(virtualOnly) {}

// The repeat timer's callback holds this object, so it is cancelled first. The subsystem is quit
// last, because closing the pads and detaching the virtual one still need it.
Gamepads::~Gamepads() {
    if (repeatTimer_) runtime_.cancelTimer(repeatTimer_);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (virtualJoystick_) {
        std::string ignored;
        detachVirtual(ignored);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A failed start leaves started_ false, so a later call tries again.
bool Gamepads::start() {
    if (started_) return true;
    // The pads keep talking while the window is in the background; the game hears them only
    // when it is in front, as it hears the keyboard.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
}

std::optional<Key> Gamepads::keyOfButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Return;
        case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_X: return Key::Backspace;
        case SDL_CONTROLLER_BUTTON_Y: return Key::H;
        case SDL_CONTROLLER_BUTTON_START: return Key::Pause;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PageUp;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PageDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        default: return std::nullopt;
    }
}

void Gamepads::handle(const SDL_Event& e) {
    switch (e.type) {
        // For this event SDL gives a device index; in the other controller events the same field
        // is the instance id, which is the key of pads_.
        case SDL_CONTROLLERDEVICEADDED: opened(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closed(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
            // Pads that were not opened, such as real ones in a virtual-only run, are not heard.
            if (pads_.count(e.cbutton.which)) buttonDown(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (pads_.count(e.cbutton.which)) buttonUp(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            break;
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
            break;
        default: break;
    }
}

void Gamepads::pump() {
    if (!started_) return;
    SDL_PumpEvents();
    // Takes just the controller events out of the queue; events of other kinds stay there for
    // whoever reads them.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) handle(e);
    // The raw joystick events that come with them are not ours to keep.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

void Gamepads::afterEvents() {
    if (releaseAfterPass_.empty() || !virtualJoystick_) return;
    // SDL turns a virtual pad's state into events when it updates the joysticks. A button set down
    // and up between two updates would go unnoticed, so the up waits until the down has been
    // handled.
    for (const SDL_GameControllerButton button : releaseAfterPass_) SDL_JoystickSetVirtualButton(virtualJoystick_, button, 0);
    releaseAfterPass_.clear();
}

void Gamepads::opened(int deviceIndex) {
    if (virtualOnly_ && !SDL_JoystickIsVirtual(deviceIndex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad announced twice is opened once, which keeps one open matched by one close.
    if (instance < 0 || pads_.count(instance)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    pads_[instance] = Pad{controller};
}

void Gamepads::closed(SDL_JoystickID instance) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    // A pad pulled out while a direction was held lets go of it (its button up never comes).
    setStickDir(instance, Dir::None);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // A D-pad direction is not noted per pad, so whatever is still held ends here. If the stick
    // was what held it, held_ is already None and nothing happens.
    releaseDirection(held_);
}

void Gamepads::send(Key key, bool repeat) {
    KeyEvent event{key};
    event.repeat = repeat;
    runtime_.keyboard().pressKey(event);
}

Gamepads::Dir Gamepads::dirOfButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Dir::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Dir::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Dir::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Dir::Down;
        default: return Dir::None;
    }
}

void Gamepads::buttonDown(SDL_GameControllerButton button) {
    // The D-pad repeats while held; every other button is one key.
    if (const Dir dir = dirOfButton(button); dir != Dir::None) holdDirection(dir);
    else if (const auto key = keyOfButton(button)) send(*key, false);
}

// Buttons other than the D-pad give Dir::None, which releaseDirection ignores: their key was sent
// complete on the way down.
void Gamepads::buttonUp(SDL_GameControllerButton button) { releaseDirection(dirOfButton(button)); }

void Gamepads::stickMoved(SDL_JoystickID instance, SDL_GameControllerAxis axis, Sint16 value) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    // An event carries one axis, so the other's last value is kept in the pad to judge both
    // together.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = value;
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = value;
    else return;
    const double x = pad.x / kAxisMax, y = pad.y / kAxisMax;
    const double reach = std::max(std::abs(x), std::abs(y));
    // Between the two thresholds the earlier direction stands. With y at 0, x = 20000 is 0.61 and
    // gives Right; back at 13000 (0.40) it is still Right; at 9000 (0.27) it is let go.
    Dir dir = pad.stick;
    if (reach < STICK_RELEASED) {
        dir = Dir::None;
    } else if (reach >= STICK_PUSHED) {
        // The axis pushed further decides; SDL's y grows downwards, as the screen's does.
        dir = std::abs(x) >= std::abs(y) ? (x < 0 ? Dir::Left : Dir::Right) : (y < 0 ? Dir::Up : Dir::Down);
    }
    setStickDir(instance, dir);
}

void Gamepads::setStickDir(SDL_JoystickID instance, Dir dir) {
    auto it = pads_.find(instance);
    // A moving stick sends many events; without this check each would press the key again and
    // restart the delay.
    if (it == pads_.end() || it->second.stick == dir) return;
    const Dir before = it->second.stick;
    it->second.stick = dir;
    if (before != Dir::None) releaseDirection(before);
    if (dir != Dir::None) holdDirection(dir);
}

Key Gamepads::keyOfDir(Dir dir) {
    switch (dir) {
        case Dir::Left: return Key::Left;
        case Dir::Right: return Key::Right;
        case Dir::Up: return Key::Up;
        // Dir::None would land here too, so callers rule it out first.
        default: return Key::Down;
    }
}

void Gamepads::holdDirection(Dir dir) {
    // The newest direction wins. With Left held and then Up pressed, Up repeats; letting go of
    // Left changes nothing, and letting go of Up does not bring Left back.
    held_ = dir;
    send(keyOfDir(dir), false);
    scheduleRepeat(REPEAT_DELAY_MS);
}

void Gamepads::releaseDirection(Dir dir) {
    if (dir == Dir::None || held_ != dir) return;
    held_ = Dir::None;
    if (repeatTimer_) runtime_.cancelTimer(repeatTimer_);
    repeatTimer_ = 0;
}

void Gamepads::scheduleRepeat(double delayMs) {
    if (repeatTimer_) runtime_.cancelTimer(repeatTimer_);
    // A direction held from 0 ms is sent at 0, then as a repeat at about 400, 530 and 660 ms.
    repeatTimer_ = runtime_.performWithDelay(delayMs, [this] {
        // This timer has fired, so its id is dropped before scheduleRepeat could cancel it.
        repeatTimer_ = 0;
        if (held_ == Dir::None) return;
        send(keyOfDir(held_), true);
        scheduleRepeat(REPEAT_MS);
    });
}

bool Gamepads::attachVirtual(std::string& error) {
    if (!started_) {
        error = "game pads are not available";
        return false;
    }
    if (virtualJoystick_) {
        error = "a virtual pad is attached already";
        return false;
    }
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        error = std::string("cannot attach a virtual pad: ") + SDL_GetError();
        return false;
    }
    // This handle is for setting the state. The pad is opened a second time, as a controller, when
    // its added event reaches opened().
    virtualJoystick_ = SDL_JoystickOpen(index);
    if (!virtualJoystick_) {
        error = std::string("cannot open the virtual pad: ") + SDL_GetError();
        // Without this the device would stay attached with no handle to detach it by.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    return true;
}

bool Gamepads::detachVirtual(std::string& error) {
    if (!virtualJoystick_) {
        error = "no virtual pad is attached";
        return false;
    }
    // The device index moves as pads come and go: find ours by its instance.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(virtualJoystick_);
    SDL_JoystickClose(virtualJoystick_);
    virtualJoystick_ = nullptr;
    // Taps still waiting belong to the pad that is going away and must not release buttons on the
    // next one.
    releaseAfterPass_.clear();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == instance) return SDL_JoystickDetachVirtual(i) == 0;
    }
    // The handle is already cleared here, so a new pad can be attached even after this failure.
    error = "the virtual pad is gone";
    return false;
}

bool Gamepads::setVirtualButton(std::string_view name, Press press, std::string& error) {
    if (!virtualJoystick_) {
        error = "no virtual pad is attached";
        return false;
    }
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        error = "no pad button '" + std::string(name) + "'";
        return false;
    }
    SDL_JoystickSetVirtualButton(virtualJoystick_, button, press == Press::Up ? 0 : 1);
    // A tap is a plain down whose up is left to afterEvents().
    if (press == Press::Tap) releaseAfterPass_.push_back(button);
    return true;
}

bool Gamepads::setVirtualStick(double x, double y, std::string& error) {
    if (!virtualJoystick_) {
        error = "no virtual pad is attached";
        return false;
    }
    // Out-of-range values are clamped: 2.0 gives 32767. 0.5 gives 16384, just enough for
    // stickMoved to count it as pushed.
    auto value = [](double v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0, 1.0) * kAxisMax)); };
    SDL_JoystickSetVirtualAxis(virtualJoystick_, SDL_CONTROLLER_AXIS_LEFTX, value(x));
    SDL_JoystickSetVirtualAxis(virtualJoystick_, SDL_CONTROLLER_AXIS_LEFTY, value(y));
    return true;
}

}  // namespace sluice::platform

#pragma once
// One run of the program: SDL, the platform, the runtime and the renderer, in a window on real
// time or headless on a virtual clock, optionally driven by an automation script. The game's
// main() makes an App, builds its first screen and calls run().

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/app_options.h"
#include "platform/app/platform.h"
#include "platform/core/sdl_handles.h"
#include "platform/input/keys.h"

struct SDL_Cursor;

namespace sluice::platform {

class Runtime;
class Renderer;
class Audio;
class Web;
class ScriptRunner;
class GameNetwork;
class Facebook;
class Composers;
class Gamepads;
class WindowControl;

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Brings everything up; false, with a message, when that fails (no display for a window,
    // an unreadable script).
    bool start(std::string& error);

    const AppOptions& options() const { return options_; }
    Platform& platform() { return *platform_; }
    Runtime& runtime() { return *runtime_; }
    Renderer& renderer() { return *renderer_; }
    Audio* audio() const { return audio_.get(); }
    Web* web() const { return web_.get(); }

    // The application events go to the platform's listeners (and the window loop runs a frame
    // after them, whoever sent them: a window event, the page's visibility).
    void sendSystemEvent(SystemEvent event) {
        changes_ = true;
        platform_->sendSystemEvent(event);
    }

    // Runs until quit() or the window closes; with a script, until it ends (headless) or fails.
    // Headless without a script: one frame, drawn. Returns the exit code.
    int run();
    void quit(int exitCode = 0);
    bool quitting() const { return quitting_; }

    // A key from the keyboard or a script: F11 and Alt+Enter switch a window's full screen;
    // every other key goes to the runtime's keyboard.
    void pressKey(const KeyEvent& key);
    // The mouse pointer, with no button down, at content coordinates: the button under it
    // lights up and the pointer becomes a hand over it.
    void pointerAt(double cx, double cy);
    // The game pads (started in a window; headless, on a script's first pad step).
    Gamepads& gamepads() { return *gamepads_; }

    // Draws the current state and writes it as a PNG file.
    bool screenshot(const std::string& path);

    // One pass of the window loop at nowMs (milliseconds since the loop began): the events, then
    // the frame with the script's steps and the drawing when one is due. Returns how long the
    // loop may wait for an event before the next pass (infinity: until an event comes, as nothing
    // waits on the clock), or nothing once the run has ended (quit, the window closed, the script
    // failed). The build's frame loop (runFrameLoop) calls it.
    std::optional<double> windowPass(double nowMs);
    int exitCode() const { return exitCode_; }

private:
    bool openWindow(std::string& error);
    void setWindowIcon();
    int runHeadless();
    int runWindow();
    // Handles every queued window event; true when one may change what the game shows.
    bool pollWindowEvents();
    void windowToContent(int wx, int wy, double& cx, double& cy) const;
    // Sends the --ready-fd byte after the first drawn frame.
    void reportFirstFrame();
    void showHandCursor(bool hand);

    AppOptions options_;
    bool sdlStarted_ = false;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Web> web_;
    std::unique_ptr<GameNetwork> gameNetwork_;
    std::unique_ptr<Facebook> facebook_;
    std::unique_ptr<Composers> composers_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<Gamepads> gamepads_;
    WindowPtr window_;
    std::unique_ptr<WindowControl> windowControl_;
    SDL_Cursor* handCursor_ = nullptr;
    bool handShown_ = false;
    bool quitting_ = false;
    int exitCode_ = 0;
    bool mouseDown_ = false;
    bool idle_ = false;
    // The SDL event that wakes the window loop when a worker thread posts to the main queue;
    // one at a time is enough.
    uint32_t wakeEvent_ = 0;
    std::atomic<bool> wakePending_{false};
    double nextFrame_ = 0;
    bool scripted_ = false;
    bool changes_ = false;  // events came in since the last frame
    bool drawnOnce_ = false;
};

}  // namespace sluice::platform

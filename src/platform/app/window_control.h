#pragma once
// What the game may ask of the desktop window: full screen on and off, and where the window
// stands, so that the next run opens it the same way. Only a desktop window run has one
// (platform::current().window()); headless runs and the browser have none.

#include <functional>
#include <memory>
#include <vector>

struct SDL_Window;

namespace sluice::platform {

// Where the window stands when it is not full screen (screen pixels, the inside of the window),
// and whether it is full screen now.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// One connected screen: its whole area and the part that windows may use (without panels).
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    int usableX = 0, usableY = 0, usableWidth = 0, usableHeight = 0;
};

// What of a remembered placement fits the screens connected now: the size when one screen's
// usable area holds it, and with it the position when the whole window lies on one screen.
struct PlacementFit {
    bool size = false;
    bool position = false;
};
PlacementFit placementFit(const WindowPlacement& placement, const std::vector<ScreenArea>& screens);

class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual bool fullscreen() const = 0;
    // Full screen fills the screen the window is on, the game letterboxed in it as in a window.
    virtual void setFullscreen(bool on) = 0;
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    virtual WindowPlacement placement() const = 0;
    // Puts the window where a remembered placement says, as far as it fits the screens
    // connected now (placementFit); full screen is taken as it is.
    virtual void restore(const WindowPlacement& placement) = 0;

    // The window loop calls it when the system moved or resized the window; onChange follows.
    virtual void windowChanged() = 0;

    // Told after the placement changed (moved, resized, full screen on or off).
    std::function<void(const WindowPlacement&)> onChange;
};

// The build's window back end: on the desktop, the window's full screen and placement; in the
// browser nothing (the page is the window, and the browser has a full screen of its own).
std::unique_ptr<WindowControl> createWindowControl(SDL_Window* window);
// Whether a program may end itself at the player's request (a browser page may not).
bool programMayQuit();

}  // namespace sluice::platform

/*
 * Switches an SDL window to desktop full screen and back, and puts a saved placement onto it as
 * far as the connected screens allow. The windowed size and place are kept in one field that is
 * refreshed only outside full screen, so a placement taken in full screen still tells where the
 * window returns to. A completed switch and an outside change end alike: the field is read again,
 * then onChange gets the placement.
 */
#include "platform/app/window_control.h"

#include <SDL.h>

namespace sluice::platform {
namespace {

std::vector<ScreenArea> connectedScreens() {
    std::vector<ScreenArea> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect whole{}, usable{};
        if (SDL_GetDisplayBounds(i, &whole) != 0) continue;
        // A screen without bounds is left out; one without usable bounds counts as usable
        // throughout.
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = whole;
        screens.push_back({whole.x, whole.y, whole.w, whole.h, usable.x, usable.y, usable.w, usable.h});
    }
    return screens;
}

class SdlWindowControl final : public WindowControl {
public:
    explicit SdlWindowControl(SDL_Window* window) : window_(window) { readWindowed(); }

    bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

    void setFullscreen(bool on) override {
        if (on == fullscreen()) return;
        // The size and place to come back to are those of the window before it filled the screen.
        if (on) readWindowed();
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "full screen cannot be switched %s: %s", on ? "on" : "off", SDL_GetError());
            return;
        }
        if (!on) {
            // Some window systems forget the window's size on the way back.
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
        changed();
    }

    WindowPlacement placement() const override {
        WindowPlacement p = windowed_;
        p.fullscreen = fullscreen();
        return p;
    }

    void restore(const WindowPlacement& placement) override {
        const PlacementFit fit = placementFit(placement, connectedScreens());
        // A size that does not fit leaves size and place untouched; a fitting size with an unfit
        // position is centred.
        if (fit.size) {
            SDL_SetWindowSize(window_, placement.width, placement.height);
            if (fit.position) {
                SDL_SetWindowPosition(window_, placement.x, placement.y);
            } else {
                SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
        }
        readWindowed();
        // Comes last, so that the size and place above are given to the window before it fills the
        // screen.
        if (placement.fullscreen) setFullscreen(true);
    }

    void windowChanged() override { changed(); }

private:
    void readWindowed() {
        // The size read in full screen would overwrite the one to come back to.
        if (fullscreen()) return;
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }

    void changed() {
        readWindowed();
        if (onChange) onChange(placement());
    }

    SDL_Window* window_;
    WindowPlacement windowed_;
};

}  // namespace

std::unique_ptr<WindowControl> createWindowControl(SDL_Window* window) {
    if (!window) return nullptr;
    return std::make_unique<SdlWindowControl>(window);
}

bool programMayQuit() { return true; }

}  // namespace sluice::platform

#pragma once
// Every screen and popup of the game, registered under its name (game/flow/screen_names.h)
// before the first screen opens. This is the one place that knows their classes.

namespace sluice {
class MgrPopup;
namespace platform {
class SceneManager;
}
}  // namespace sluice

namespace sluice::game {

void registerScreens(platform::SceneManager& scenes);
void registerPopups(MgrPopup& popups);

// Both: the screens with scenes, the popups with mgr_popup.
void registerScreensAndPopups(platform::SceneManager& scenes);

}  // namespace sluice::game

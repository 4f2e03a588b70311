#pragma once
// Every screen and popup of the game, registered under its name before the first screen opens.

namespace sluice::platform {
class SceneManager;
}

namespace sluice::game {

void registerAllScreens(platform::SceneManager& scenes);

}  // namespace sluice::game

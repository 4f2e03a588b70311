#include "game/app/register_screens.h"

#include "game/screens/scn_game.h"

namespace sluice::game {

void registerAllScreens(platform::SceneManager& scenes) {
    registerGameScreens(scenes);
}

}  // namespace sluice::game

#include "game/app/register_screens.h"

#include "game/popups/pop_share.h"
#include "game/screens/scn_game.h"
#include "game/screens/scn_mainmenu.h"
#include "game/screens/scn_stage.h"
#include "game/screens/scn_stagemaker.h"

namespace sluice::game {

void registerAllScreens(platform::SceneManager& scenes) {
    registerMenuScreens(scenes);
    registerGameScreens(scenes);
    registerStageScreens(scenes);
    registerStageMaker(scenes);
    registerSharePopup();
}

}  // namespace sluice::game

#include "game/popups/popup_buttons.h"

#include "common/audio/mgr_audio.h"
#include "common/popup/mgr_popup.h"
#include "game/screens/change_screen.h"
#include "game/screens/scn_game.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

namespace {

// The level play screen the popup was opened over, while it is still the current screen.
ScnGame* liveGameScene(const GamePopupParams& params) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt || !params.gamescene) return nullptr;
    return rt->scenes().current() == params.gamescene ? params.gamescene : nullptr;
}

}  // namespace

bool handleGamePopupButton(DlgScene& popup, const std::string& id, const GamePopupParams& params) {
    if (id != "btnClose" && id != "btnMenu" && id != "btnRestart" && id != "btnNext") return false;
    mgr_audio.playSound("click");
    // A second press while the popup is already leaving does nothing more.
    if (!mgr_popup.hide(popup, {.time = 300, .effect = "fromTop"})) return true;
    if (id == "btnMenu") {
        changeScreen("pop menu", SCN_STAGE, {.params = StageSceneParams{.showLevel = true}});
    } else if (id == "btnRestart") {
        if (ScnGame* game = liveGameScene(params)) game->restart();
    } else if (id == "btnNext") {
        if (ScnGame* game = liveGameScene(params)) game->loadNext();
    }
    return true;
}

}  // namespace sluice::game

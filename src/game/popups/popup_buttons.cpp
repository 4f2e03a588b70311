#include "game/popups/popup_buttons.h"

#include "common/audio/mgr_audio.h"
#include "common/popup/mgr_popup.h"
#include "game/flow/change_screen.h"

namespace sluice::game {

bool handleGamePopupButton(DlgScene& popup, const std::string& id, const GamePopupParams& params) {
    if (id != "btnClose" && id != "btnMenu" && id != "btnRestart" && id != "btnNext") return false;
    mgr_audio.playSound("click");
    // A second press while the popup is already leaving does nothing more.
    if (!mgr_popup.hide(popup, {.time = 300, .effect = "fromTop"})) return true;
    if (id == "btnMenu") {
        // A trial goes back to the stage maker; a level, and a popup whose screen has gone, to
        // the level picker.
        if (const auto session = currentSession(params.session); session && session->isTrial()) {
            session->leave();
        } else {
            changeScreen("pop menu", SCN_STAGE, {.params = StageSceneParams{.showLevel = true}});
        }
    } else if (id == "btnRestart") {
        if (const auto session = currentSession(params.session)) session->restart();
    } else if (id == "btnNext") {
        if (const auto session = currentSession(params.session)) session->loadNext();
    }
    return true;
}

}  // namespace sluice::game

/*
 * Labels the pause popup for the session being played and sends its buttons to the handler it
 * shares with the clear popup.
 */
#include "game/popups/pop_pause.h"

#include "common/popup/front_keys.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/flow/level_text.h"
#include "game/popups/popup_buttons.h"

namespace sluice::game {

void PopPause::onBuilt() {
    const auto session = params_.session.lock();
    // With the session gone, both labels keep the layout's own text.
    if (auto* level = tui_all(*root(), "lblLevel"); level && session) {
        tui_setText(*level, sessionTitle(*session));
    }
    if (auto* menu = tui_all(*root(), "lblMenu"); menu && session && session->isTrial()) tui_setText(*menu, TRIAL_BACK_LABEL);
}

bool PopPause::onKey(const platform::KeyEvent& e) {
    if (!e.is(platform::Key::Pause)) return false;
    // Repeats from a held key are taken but not acted on, so holding Pause presses the back button
    // only once.
    if (!e.repeat) pressBackButton();
    return true;
}

bool PopPause::onButton(const TuiEvent& e) {
    if (e.is(platform::TouchPhase::Ended) && e.target && e.target->id != "btnNext") {
        handleGamePopupButton(*this, e.target->id, params_);
    }
    return true;
}

}  // namespace sluice::game

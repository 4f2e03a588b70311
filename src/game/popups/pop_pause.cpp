#include "game/popups/pop_pause.h"

#include "common/log/log.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/popups/popup_buttons.h"
#include "game/screens/level_text.h"
#include "game/screens/scn_game.h"

namespace sluice::game {

void PopPause::onCreate(const std::any& params) {
    if (const auto* p = std::any_cast<GamePopupParams>(&params)) params_ = *p;
    root_ = mgr_tui.loadtuiInto(view(), "scn_pause.tui", [this](const TuiEvent& e) { return onButton(e); }, "pop_pause");
    if (!root_) return;
    if (auto* level = tui_all(*root_, "lblLevel"); level && params_.gamescene) {
        tui_setText(*level, levelTitle(params_.gamescene->stageIdx, params_.gamescene->levelIdx));
    }
}

void PopPause::onDestroy() {
    releaseLayout(root_);
}

bool PopPause::onButton(const TuiEvent& e) {
    if (e.is(platform::TouchPhase::Ended) && e.target && e.target->id != "btnNext") {
        handleGamePopupButton(*this, e.target->id, params_);
    }
    return true;
}

}  // namespace sluice::game

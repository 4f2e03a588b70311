/*
 * Runs the hooks around one layout: onBuilt is skipped when the build gave no root, and onRelease
 * still finds the layout in place.
 */
#include "game/popups/game_popup.h"

#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"

namespace sluice::game {

void GamePopup::onCreate(const std::any& params) {
    onOpen(params);
    root_ = mgr_tui.loadtuiInto(view(), layout_.document, [this](const TuiEvent& e) { return onButton(e); }, layout_.name);
    if (root_) onBuilt();
}

void GamePopup::onDestroy() {
    onRelease();
    releaseLayout(root_);
}

}  // namespace sluice::game

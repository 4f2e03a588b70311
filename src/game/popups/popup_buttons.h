#pragma once
// What the buttons of the clear and pause popups do, shared by both: a click, the popup slid
// up and away, then the action.

#include <string>

#include "common/popup/dlg_scene.h"
#include "game/flow/screen_names.h"

namespace sluice::game {

// Handles a released button of a game popup; false for an id that is no popup button.
bool handleGamePopupButton(DlgScene& popup, const std::string& id, const GamePopupParams& params);

}  // namespace sluice::game

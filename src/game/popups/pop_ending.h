#pragma once
// The ending: a celebration over the clear popup when the last level not yet cleared has just
// been cleared, so that all 100 are. It shows the trophy in turning light and the totals
// (stars, perfect clears, total best time), and goes when the player continues, back to the
// clear popup and its ways on.

#include "common/transition/transition_sp.h"
#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopEnding : public GamePopup {
public:
    PopEnding() : GamePopup({.document = "scn_ending.tui", .name = "pop_ending", .backButton = "btnContinue"}) {}

    void onDidExit() override;

private:
    void onOpen(const std::any& params) override { readParams(params, params_); }
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;
    void onRelease() override;

    EndingParams params_;
    TransitionHandlePtr raysTurn_, trophyPop_;
    bool closing_ = false;
};

}  // namespace sluice::game

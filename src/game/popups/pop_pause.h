#pragma once
// The pause popup: which level is being played, and close (back to play), menu and replay.

#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopPause : public GamePopup {
public:
    PopPause()
        : GamePopup({.document = "scn_pause.tui", .name = "pop_pause", .backButton = "btnClose", .focusButton = "btnClose"}) {}
    // Pause (Start on a game pad) again goes back to play.
    bool onKey(const platform::KeyEvent& event) override;

private:
    void onOpen(const std::any& params) override { readParams(params, params_); }
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;

    GamePopupParams params_;
};

}  // namespace sluice::game

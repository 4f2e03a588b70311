#pragma once
// The clear popup: the win sound, the level's star (popping in over a grey star on a first
// clear, pulsing on a repeat), the clear recorded with its best time, the star total sent to
// the game network, the rating reminder on every tenth level, and menu, replay and next.

#include "common/transition/transition_sp.h"
#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopClear : public GamePopup {
public:
    PopClear() : GamePopup({.document = "scn_clear.tui", .name = "pop_clear", .backButton = "btnMenu"}) {}

private:
    void onOpen(const std::any& params) override;
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;
    void onRelease() override;
    void showStar(bool repeatClear);
    void showTimes(int stage, int level, int time);

    GamePopupParams params_;
    TransitionHandlePtr starSequence_;
};

}  // namespace sluice::game

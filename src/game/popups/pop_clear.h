#pragma once
// The clear popup: the win sound, the level's star (popping in over a grey star on a first
// clear, pulsing on a repeat), the time and best time, the drags against the level's par with
// a "Perfect!" badge and a "New best!" mark, the rating reminder on every tenth level, and menu,
// replay and next. It shows what the level play screen recorded; it records nothing itself.

#include "common/transition/transition_sp.h"
#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopClear : public GamePopup {
public:
    PopClear() : GamePopup({.document = "scn_clear.tui", .name = "pop_clear", .backButton = "btnMenu"}) {}

    // "5 drags - best possible 5", or "5 drags" without a par, from the string table.
    static std::string dragsText(int drags, std::optional<int> par);

private:
    void onOpen(const std::any& params) override;
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;
    void onRelease() override;
    void showTrialButtons();
    void showStar(bool repeatClear);
    void showTimes();
    void showDrags();

    GamePopupParams params_;
    TransitionHandlePtr starSequence_;
};

}  // namespace sluice::game

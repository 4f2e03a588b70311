#pragma once
// The clear popup: the win sound, the level's star (popping in over a grey star on a first
// clear, pulsing on a repeat), the time and best time, the drags against the level's par with
// a "Perfect!" badge and a "New best!" mark, the hints taken when there were any, the rating
// reminder on every tenth level, and menu, replay and next. It shows what the level play screen
// recorded; it records nothing itself. The clear that leaves no level uncleared brings the ending
// over it once it is in, and the rating reminder waits until the ending has gone.

#include "common/transition/transition_sp.h"
#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopClear : public GamePopup {
public:
    PopClear() : GamePopup({.document = "scn_clear.tui", .name = "pop_clear", .backButton = "btnMenu", .focusButton = "btnNext"}) {}

    // "5 drags - best possible 5", or "5 drags" without a par, from the string table.
    static std::string dragsText(int drags, std::optional<int> par);

    void onEnter(const std::any& params) override;

private:
    void onOpen(const std::any& params) override;
    void onBuilt() override;
    bool onButton(const TuiEvent& e) override;
    void onRelease() override;
    void showTrialButtons();
    void showStar(bool repeatClear);
    void showTimes();
    void showDrags();
    // Brings the ending up once after the clear that completes the game; true when it did now.
    bool showEnding();

    GamePopupParams params_;
    TransitionHandlePtr starSequence_;
    bool endingShown_ = false;
};

}  // namespace sluice::game

#pragma once
// The clear popup: the win sound, the level's star (popping in over a grey star on a first
// clear, pulsing on a repeat), the clear recorded with its best time, the star total sent to
// the game network, the rating reminder on every tenth level, and menu, replay and next.

#include <any>
#include <string>

#include "common/popup/dlg_scene.h"
#include "common/transition/transition_sp.h"
#include "common/tui/tui_event.h"
#include "game/screens/screen_names.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class PopClear : public DlgScene {
public:
    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnMenu"; }

    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);
    void showStar(bool repeatClear);
    void showTimes(int time);

    GamePopupParams params_;
    platform::DisplayObject* root_ = nullptr;
    TransitionHandlePtr starSequence_;
};

}  // namespace sluice::game

#pragma once
// The pause popup: which level is being played, and close (back to play), menu and replay.

#include <any>
#include <string>

#include "common/popup/dlg_scene.h"
#include "common/tui/tui_event.h"
#include "game/screens/screen_names.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class PopPause : public DlgScene {
public:
    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnClose"; }

    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);

    GamePopupParams params_;
    platform::DisplayObject* root_ = nullptr;
};

}  // namespace sluice::game

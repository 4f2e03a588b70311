#pragma once
// The settings popup: one switch for the music and one for the sound effects, each shown as the
// button that turns it the other way, and a close button.

#include <any>
#include <string>

#include "common/popup/dlg_scene.h"
#include "common/tui/tui_event.h"

namespace sluice {
class MgrPopup;
namespace platform {
class DisplayObject;
}
}  // namespace sluice

namespace sluice::game {

class PopSettings : public DlgScene {
public:
    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnClose"; }

    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);
    // Shows the button of each switch that fits its setting, and starts or stops the music.
    void updateToggles();

    platform::DisplayObject* root_ = nullptr;
};

void registerSettingsPopup(MgrPopup& manager);

}  // namespace sluice::game

#pragma once
// The share popup: one button for each channel this device can share on, and a close button.
// Choosing a channel takes the popup away and shares there through mgr_appshare; closing it
// calls the caller's onError, so the caller always hears exactly one answer.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "common/popup/dlg_scene.h"
#include "common/tui/tui_event.h"
#include "game/share/mgr_appshare.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class PopShare : public DlgScene {
public:
    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnClose"; }

    platform::DisplayObject* root() const { return root_; }
    // The channels offered, left to right.
    const std::vector<std::string>& channels() const { return channels_; }

    // The button id of a channel ("btnFacebook"), and the channel of a button id ("" for none).
    static std::string buttonId(std::string_view channel);
    static std::string channelOf(std::string_view buttonId);

private:
    bool onButton(const TuiEvent& e);
    // Hides the groups of the channels not offered and centres the others in the row.
    void arrangeChannels();

    SharePopupParams params_;
    std::vector<std::string> channels_;
    platform::DisplayObject* root_ = nullptr;
};

// Makes pop_share known to the popup manager.
void registerSharePopup();

}  // namespace sluice::game

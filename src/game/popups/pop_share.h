#pragma once
// The share popup: one button for each channel this device can share on, and a close button.
// Choosing a channel takes the popup away and shares there through mgr_appshare; closing it
// calls the caller's onError, so the caller always hears exactly one answer.

#include <string>
#include <string_view>
#include <vector>

#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"

namespace sluice::game {

class PopShare : public GamePopup {
public:
    PopShare() : GamePopup({.document = "scn_share.tui", .name = "pop_share", .backButton = "btnClose"}) {}

    // The channels offered, left to right.
    const std::vector<std::string>& channels() const { return channels_; }

    // The button id of a channel ("btnFacebook"), and the channel of a button id ("" for none).
    static std::string buttonId(std::string_view channel);
    static std::string channelOf(std::string_view buttonId);

private:
    void onOpen(const std::any& params) override { readParams(params, params_); }
    void onBuilt() override { arrangeChannels(); }
    bool onButton(const TuiEvent& e) override;
    // Hides the groups of the channels not offered and centres the others in the row.
    void arrangeChannels();

    SharePopupParams params_;
    std::vector<std::string> channels_;
};

}  // namespace sluice::game

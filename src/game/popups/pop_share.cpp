#include "game/popups/pop_share.h"

#include <algorithm>
#include <cctype>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/toolkit/safe_call.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"

namespace sluice::game {
namespace {

// "email" -> "Email": the part of the ids that names the channel.
std::string idPart(std::string_view channel) {
    std::string part(channel);
    if (!part.empty()) part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    return part;
}

}  // namespace

std::string PopShare::buttonId(std::string_view channel) { return "btn" + idPart(channel); }

std::string PopShare::channelOf(std::string_view id) {
    for (std::string_view channel : SHARE_CHANNELS) {
        if (id == buttonId(channel)) return std::string(channel);
    }
    return {};
}

void PopShare::onCreate(const std::any& params) {
    if (const auto* p = std::any_cast<SharePopupParams>(&params)) params_ = *p;
    root_ = mgr_tui.loadtuiInto(view(), "scn_share.tui", [this](const TuiEvent& e) { return onButton(e); }, "pop_share");
    if (!root_) return;
    arrangeChannels();
}

void PopShare::onDestroy() {
    releaseLayout(root_);
}

void PopShare::arrangeChannels() {
    std::vector<platform::DisplayObject*> slots;
    std::vector<platform::DisplayObject*> offered;
    for (std::string_view channel : SHARE_CHANNELS) {
        platform::DisplayObject* layer = tui_all(*root_, "layer" + idPart(channel));
        if (!layer) continue;
        slots.push_back(layer);
        if (mgr_share.canShare(channel)) {
            offered.push_back(layer);
            channels_.emplace_back(channel);
        } else {
            layer->isVisible = false;
        }
    }
    if (slots.size() < 2 || offered.empty()) return;
    // The offered channels keep the layout's spacing, centred where the full row is centred.
    const double spacing = slots[1]->x - slots[0]->x;
    const double centre = (slots.front()->x + slots.back()->x) / 2;
    const double first = centre - spacing * static_cast<double>(offered.size() - 1) / 2;
    for (size_t i = 0; i < offered.size(); ++i) offered[i]->x = first + spacing * static_cast<double>(i);
}

bool PopShare::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target) return true;
    const std::string& id = e.target->id;
    const std::string channel = channelOf(id);
    const bool offered = std::find(channels_.begin(), channels_.end(), channel) != channels_.end();
    if (id != backButtonId() && !offered) return true;

    mgr_audio.playSound("click");
    // A second press while the popup is already leaving does nothing more.
    if (!mgr_popup.hide(*this, {.time = 300, .effect = "fromBottom"})) return true;
    const SharePopupParams params = params_;
    if (offered) {
        mgr_appshare.shareOn(channel, params.shareType, params.shareParams, params.onComplete, params.onError);
    } else if (params.onError) {
        // Closed without sharing: the caller hears it as a share that did not happen.
        safe_call("pop_share.onError", nullptr, params.onError);
    }
    return true;
}

void registerSharePopup() {
    mgr_popup.registerPopup(POP_SHARE, [] { return std::make_unique<PopShare>(); });
}

}  // namespace sluice::game

/*
 * Offers the channels that can be shared on and answers the caller once one is chosen or the popup
 * is closed. arrangeChannels fills channels_ when the popup is built, and onButton later accepts a
 * channel only if it is in that list. Layer ids and button ids both come from idPart, so the
 * layout has to follow the same naming.
 */
#include "game/popups/pop_share.h"

#include <algorithm>
#include <cctype>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/toolkit/safe_call.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "common/tui/row_layout.h"
#include "game/share/mgr_appshare.h"

namespace sluice::game {
namespace {

// "email" -> "Email": the part of the ids that names the channel.
std::string idPart(std::string_view channel) {
    std::string part(channel);
    // The empty test guards part[0], and the unsigned char cast matters because toupper is
    // undefined for negative char values.
    if (!part.empty()) part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    return part;
}

}  // namespace

std::string PopShare::buttonId(std::string_view channel) { return "btn" + idPart(channel); }

std::string PopShare::channelOf(std::string_view id) {
    for (std::string_view channel : SHARE_CHANNELS) {
        // Builds each channel's id and compares whole ids, so upper and lower case never have to
        // be converted back.
        if (id == buttonId(channel)) return std::string(channel);
    }
    return {};
}

void PopShare::arrangeChannels() {
    std::vector<platform::DisplayObject*> slots;
    std::vector<platform::DisplayObject*> offered;
    for (std::string_view channel : SHARE_CHANNELS) {
        platform::DisplayObject* layer = tui_all(*root(), "layer" + idPart(channel));
        if (!layer) continue;
        // slots takes every layer found, shown or not, while offered takes only the usable ones;
        // closeUpRow needs both to place the second within the first.
        slots.push_back(layer);
        if (mgr_share.canShare(channel)) {
            offered.push_back(layer);
            channels_.emplace_back(channel);
        } else {
            layer->isVisible = false;
        }
    }
    closeUpRow(slots, offered);
}

bool PopShare::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target) return true;
    const std::string& id = e.target->id;
    const std::string channel = channelOf(id);
    // An id that names no channel gives empty text here, which leaves offered false and sends the
    // close button to the onError branch.
    const bool offered = std::find(channels_.begin(), channels_.end(), channel) != channels_.end();
    if (id != backButtonId() && !offered) return true;

    mgr_audio.playSound("click");
    // A second press while the popup is already leaving does nothing more.
    if (!mgr_popup.hide(*this, {.time = 300, .effect = "fromBottom"})) return true;
    // A local copy, so the callbacks do not depend on this popup's member while they run.
    const SharePopupParams params = params_;
    if (offered) {
        mgr_appshare.shareOn(channel, params.shareType, params.shareParams, params.onComplete, params.onError);
    } else {
        // Closed without sharing: the caller hears it as a share that did not happen.
        runGuarded("pop_share.onError", params.onError);
    }
    return true;
}

}  // namespace sluice::game

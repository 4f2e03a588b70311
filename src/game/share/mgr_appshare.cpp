/*
 * Turns a share request into texts and parameters for mgr_share. A request with a known channel
 * goes from share straight to shareOn; one without goes to the popup, which carries the type, the
 * parameters and both callbacks until a channel is chosen. Texts are built only in shareOn,
 * because their string keys contain the channel.
 */
#include "game/share/mgr_appshare.h"

#include <utility>

#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/toolkit/safe_call.h"

namespace sluice::game {
namespace {

std::string shareText(const std::string& prefix, const std::string& shareType, const std::string& channel,
                      const Json& shareParams) {
    // Ordered from the most specific key to the most general, so a channel needs its own string
    // only where its wording differs.
    const LangKeys keys{prefix + "_" + shareType + "_" + channel, prefix + "_" + shareType, prefix};
    // Parameters that are not an object, such as a null Json, have no names to fill in, so the
    // string is fetched without them.
    if (shareParams.is_object()) return mgr_lang.getString(keys, shareParams);
    return mgr_lang.getString(keys);
}

}  // namespace

ShareContent MgrAppshare::content(const std::string& shareType, const std::string& channel, const Json& shareParams) {
    return ShareContent{
        .link = cfg.text("shortUrl"),
        .image = shareText("share_image", shareType, channel, shareParams),
        .title = shareText("share_title", shareType, channel, shareParams),
        .message = shareText("share_message", shareType, channel, shareParams),
    };
}

Json MgrAppshare::extraParams(const Json& shareParams) {
    Json extra = Json::object();
    // Only "answer" is passed on; without it the result is an empty object, not null.
    if (shareParams.is_object() && shareParams.contains("answer")) extra["answer"] = shareParams["answer"];
    return extra;
}

void MgrAppshare::share(const std::string& channel, const std::string& shareType, const Json& shareParams,
                        Callback onComplete, Callback onError) {
    std::string chosen = channel;
    if (chosen.empty() && !mgr_share.canShare(SHARE_TWITTER) && !mgr_share.canShare(SHARE_INSTAGRAM)) {
        chosen = std::string(SHARE_FACEBOOK);
    }
    if (!chosen.empty()) {
        shareOn(chosen, shareType, shareParams, std::move(onComplete), std::move(onError));
        return;
    }
    // The callbacks are copied here, not moved, because onError is still needed below if the popup
    // fails to show.
    SharePopupParams params{shareType, shareParams, onComplete, onError};
    if (!mgr_popup.show(POP_SHARE, {.params = std::move(params), .bgalpha = 0.5, .effect = "fromBottom", .isModal = true})) {
        log.error("mgr_appshare: the share popup cannot be shown");
        runGuarded("mgr_appshare.onError", onError);
    }
}

void MgrAppshare::shareOn(const std::string& channel, const std::string& shareType, const Json& shareParams,
                          Callback onComplete, Callback onError) {
    mgr_share.share(channel, content(shareType, channel, shareParams), extraParams(shareParams), std::move(onComplete),
                    std::move(onError));
}

}  // namespace sluice::game

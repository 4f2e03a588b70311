#pragma once
// The game's way to share: picks the channel (or lets the player pick one in pop_share), builds
// the texts of the share from the string table by share type and channel, and hands over to
// mgr_share.
//
//   mgr_appshare.share("", "clear", Json{{"level", "1 - 3"}, {"time", "00:12"}}, onShared, onNotShared);
//
// Strings, for a share type T on channel C, the first of the three keys that exists:
//   share_title_T_C, share_title_T, share_title      (and the same for share_message_, share_image_)
// "{name}" in them is filled from the share parameters.

#include <functional>
#include <string>

#include "base/json.h"
#include "common/social/mgr_share.h"
#include "game/flow/screen_names.h"

namespace sluice::game {

class MgrAppshare {
public:
    using Callback = std::function<void()>;

    // An empty channel asks the player in pop_share, unless Facebook is the only channel this
    // device offers. A popup that cannot be shown calls onError.
    void share(const std::string& channel, const std::string& shareType, const Json& shareParams,
               Callback onComplete, Callback onError);

    // Shares on a chosen channel (what pop_share does after the player's choice).
    void shareOn(const std::string& channel, const std::string& shareType, const Json& shareParams,
                 Callback onComplete, Callback onError);

    // The texts of a share: link from the configuration's shortUrl, the rest from the string table.
    static ShareContent content(const std::string& shareType, const std::string& channel, const Json& shareParams);
    // The parameters reported with a share: the share parameters' "answer" when there is one.
    static Json extraParams(const Json& shareParams);
};

inline MgrAppshare mgr_appshare;

}  // namespace sluice::game

#pragma once
// Sharing a message with a picture and a link on Facebook, Twitter, Instagram or by e-mail: one
// flow per channel, a touch blocker while a native share sheet is up, and a record of every
// share that went through (mgr_analytics, event "share").
//
//   mgr_share.share("email", {.link = url, .image = "images/share.png", .title = t, .message = m},
//                   Json::object(), onShared, onNotShared);

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/json.h"
#include "platform/display/display_object.h"

namespace sluice {

inline constexpr std::string_view SHARE_FACEBOOK = "facebook";
inline constexpr std::string_view SHARE_TWITTER = "twitter";
inline constexpr std::string_view SHARE_EMAIL = "email";
inline constexpr std::string_view SHARE_INSTAGRAM = "instagram";
inline constexpr std::array<std::string_view, 4> SHARE_CHANNELS{SHARE_FACEBOOK, SHARE_TWITTER, SHARE_EMAIL,
                                                                SHARE_INSTAGRAM};

struct ShareContent {
    std::string link{};
    std::string image{};  // resource name below res/, e.g. "images/share.png"
    std::string title{};
    std::string message{};
};

class MgrShare {
public:
    using Callback = std::function<void()>;

    // The delay of the outcome after a native sheet took (or refused) the share.
    static constexpr double REPORT_DELAY = 50;
    static constexpr double BLOCKER_ALPHA = 0.1;
    static constexpr std::string_view BLOCKER_ID = "shareBlocker";

    // Facebook always; Twitter off Android from OS version 5; Instagram off Android when the
    // configuration switch enabledInstagram is on; nothing else.
    bool canShare(std::string_view channel) const;

    // Runs the channel's flow. Exactly one callback follows: onSuccess after the blocker goes
    // and the share is recorded (when extra is an object its "platform" becomes the channel),
    // onFailure after the blocker goes. An unknown channel fails at once. Facebook's busy rule
    // (mgr_facebook) may swallow a share without a callback.
    void share(const std::string& channel, const ShareContent& content, Json extra, Callback onSuccess,
               Callback onFailure);

    // Facebook: the picture's web address (shareImageUrl + image + "?" + ver + a random 10..20,
    // against stale caches); other channels: "/res/" + image.
    std::string getImageRes(std::string_view channel, std::string_view image) const;

    // Puts up / takes down the touch blocker: a black veil at 0.1 over the whole content area,
    // above everything on the stage, that takes every touch and tap. Once up, a second begin
    // only brings it to the front.
    void beginShare();
    void endShare();
    bool blocking() const;

    // Takes the blocker down; outcomes still scheduled are dropped without callbacks.
    void reset();

private:
    struct Outcome {
        std::string channel;
        Json extra;
        Callback onSuccess;
        Callback onFailure;
    };

    void shareOnFacebook(const ShareContent& content, const std::shared_ptr<Outcome>& outcome);
    void shareByEmail(const ShareContent& content, const std::shared_ptr<Outcome>& outcome);
    void shareOnInstagram(const ShareContent& content, const std::shared_ptr<Outcome>& outcome);
    void shareOnTwitter(const ShareContent& content, const std::shared_ptr<Outcome>& outcome);

    void succeeded(Outcome& outcome);
    void failed(Outcome& outcome);
    // Reports the outcome REPORT_DELAY ms from now.
    void reportLater(const std::shared_ptr<Outcome>& outcome, bool success);
    // The resource file of the picture on this device ("" without a picture).
    std::string imageFile(std::string_view image) const;
    // The picture to attach to a mail: the resource file, or on Android a copy in the documents
    // area of the ".txt" twin shipped beside it ("" when there is none).
    std::string mailAttachment(std::string_view image) const;

    platform::DisplayRef blocker_;
    unsigned generation_ = 0;
};

inline MgrShare mgr_share;

}  // namespace sluice

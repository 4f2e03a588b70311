/*
 * Sends one piece of content to Facebook, mail, Instagram or Twitter and reports the result to the
 * caller. share bundles the channel, analytics data and callbacks into a shared Outcome, which the
 * channel's method passes on until an answer is known. Mail, Instagram and Twitter answer through
 * reportLater, while Facebook's callbacks settle the outcome directly. Both endings, succeeded and
 * failed, first remove the touch blocker that Instagram and Twitter may have put up. reset raises
 * generation_, which silences the reports already scheduled.
 */
#include "common/social/mgr_share.h"

#include <filesystem>
#include <utility>

#include "common/analytics/mgr_analytics.h"
#include "common/config/mgr_cfg.h"
#include "common/log/log.h"
#include "common/social/mgr_facebook.h"
#include "common/toolkit/file_names.h"
#include "common/toolkit/safe_call.h"
#include "common/toolkit/sptools.h"
#include "platform/app/platform.h"
#include "platform/display/shapes.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/services/social.h"

namespace sluice {
namespace {

platform::Composers* composers() { return platform::hasCurrent() ? platform::current().composers() : nullptr; }

// The message with the link on a line of its own after it.
std::string withLink(const std::string& message, const std::string& link) {
    if (message.empty()) return link;
    if (link.empty()) return message;
    return message + "\n" + link;
}

}  // namespace

bool MgrShare::canShare(std::string_view channel) const {
    if (channel == SHARE_FACEBOOK) return true;
    if (channel == SHARE_TWITTER) {
        if (sptools.isAndroid()) return false;
        const std::string version = platform::hasCurrent() ? platform::current().device().osVersion : std::string();
        return sptools.dotVertoNumber(version) >= 5;
    }
    if (channel == SHARE_INSTAGRAM) return !sptools.isAndroid() && cfg.flag("enabledInstagram");
    return false;
}

std::string MgrShare::getImageRes(std::string_view channel, std::string_view image) const {
    if (channel == SHARE_FACEBOOK) {
        // The number drawn from 10 to 20 varies the query part, so repeated posts of the same
        // image can have different URLs and need not be served from a cache under the old one.
        return cfg.text("shareImageUrl") + std::string(image) + "?" + cfg.text("ver") +
               std::to_string(platform::Random::instance().between(10, 20));
    }
    return "/res/" + std::string(image);
}

void MgrShare::share(const std::string& channel, const ShareContent& content, Json extra, Callback onSuccess,
                     Callback onFailure) {
    // Shared, because the callbacks and timers that settle the outcome run after this method has
    // returned.
    auto outcome = std::make_shared<Outcome>(Outcome{channel, std::move(extra), std::move(onSuccess), std::move(onFailure)});
    log.debug("mgr_share.share", channel, content.title);
    if (channel == SHARE_FACEBOOK) {
        shareOnFacebook(content, outcome);
    } else if (channel == SHARE_EMAIL) {
        shareByEmail(content, outcome);
    } else if (channel == SHARE_INSTAGRAM) {
        shareOnInstagram(content, outcome);
    } else if (channel == SHARE_TWITTER) {
        shareOnTwitter(content, outcome);
    } else {
        log.error("mgr_share.share no such channel", channel);
        failed(*outcome);
    }
}

void MgrShare::shareOnFacebook(const ShareContent& content, const std::shared_ptr<Outcome>& outcome) {
    const unsigned generation = generation_;
    // The message goes into the caption, and the description is a single space.
    mgr_facebook.postToWallDialog(
        content.link, getImageRes(SHARE_FACEBOOK, content.image), content.title, content.message, " ",
        [this, outcome, generation] {
            if (generation == generation_) succeeded(*outcome);
        },
        [this, outcome, generation] {
            if (generation == generation_) failed(*outcome);
        });
}

void MgrShare::shareByEmail(const ShareContent& content, const std::shared_ptr<Outcome>& outcome) {
    platform::MailOptions mail;
    mail.subject = content.title;
    // With an empty message the body stays empty and the link is left out, whereas withLink alone
    // would return the link.
    mail.body = content.message.empty() ? std::string() : withLink(content.message, content.link);
    // An empty path means there is no picture or it could not be prepared; the mail then opens
    // without an attachment.
    if (const std::string attachment = mailAttachment(content.image); !attachment.empty()) {
        mail.attachments.push_back(attachment);
    }
    platform::Composers* sheets = composers();
    // Whether the mail is then sent cannot be known: a composer that opened counts as shared.
    const bool opened = sheets && sheets->showMail(mail);
    if (!opened) log.error("mgr_share: no mail composer could be opened");
    reportLater(outcome, opened);
}

void MgrShare::shareOnInstagram(const ShareContent& content, const std::shared_ptr<Outcome>& outcome) {
    // The blocker goes up before the hand-over and stays until the delayed report ends the share,
    // whether or not the picture was taken.
    beginShare();
    platform::Composers* sheets = composers();
    // The plugin exists on real iOS devices only.
    const bool taken = sptools.isRealiOS() && sheets &&
                       sheets->shareToInstagram(imageFile(content.image), withLink(content.message, content.link));
    reportLater(outcome, taken);
}

void MgrShare::shareOnTwitter(const ShareContent& content, const std::shared_ptr<Outcome>& outcome) {
    if (!sptools.isSimulator()) beginShare();
    platform::Composers* sheets = composers();
    // Shared with the composer's callback so that it outlives this method; it lets only the first
    // valid answer through.
    auto answered = std::make_shared<bool>(false);
    const bool opened =
        sheets && sheets->showTweet({content.message, content.link, imageFile(content.image)},
                                    [this, outcome, answered](const std::string& result) {
                                        // Results other than "sent" and "cancelled" are ignored
                                        // without using up the single answer. A cancelled tweet is
                                        // reported as a failure.
                                        if (*answered || (result != "sent" && result != "cancelled")) return;
                                        *answered = true;
                                        reportLater(outcome, result == "sent");
                                    });
    if (!opened) {
        // Without a composer no answer would ever come and the blocker would stay up.
        log.error("mgr_share: no tweet composer could be opened");
        reportLater(outcome, false);
    }
}

void MgrShare::reportLater(const std::shared_ptr<Outcome>& outcome, bool success) {
    // Captured when the report is scheduled, so a reset during the delay makes the comparison fail
    // and neither callback runs.
    const unsigned generation = generation_;
    auto report = [this, outcome, success, generation] {
        if (generation != generation_) return;
        if (success) {
            succeeded(*outcome);
        } else {
            failed(*outcome);
        }
    };
    // Without a runtime there is no timer, so the caller's callback runs before this method
    // returns.
    if (platform::Runtime* rt = platform::Runtime::current()) {
        rt->performWithDelay(REPORT_DELAY, std::move(report));
    } else {
        report();
    }
}

void MgrShare::succeeded(Outcome& outcome) {
    // The blocker goes before the callback runs: a callback may start another share, and removing
    // it afterwards would take away the new share's blocker.
    endShare();
    // Only an object can take the added "platform" member, so other extra data means no analytics
    // event. An existing "platform" member is overwritten. Failures are not logged as events.
    if (outcome.extra.is_object()) {
        outcome.extra["platform"] = outcome.channel;
        mgr_analytics.logEvent("share", outcome.extra);
    }
    // The exchange empties the stored callback before it runs, so settling the same outcome twice
    // cannot call it twice.
    runGuarded("mgr_share.onSuccess", std::exchange(outcome.onSuccess, nullptr));
}

void MgrShare::failed(Outcome& outcome) {
    endShare();
    runGuarded("mgr_share.onFailure", std::exchange(outcome.onFailure, nullptr));
}

std::string MgrShare::imageFile(std::string_view image) const {
    if (image.empty() || !platform::hasCurrent()) return {};
    // Any channel but Facebook gives the local form; "a.png" becomes "/res/a.png", and dropping
    // the first character leaves "res/a.png", relative to the resource area.
    const std::string resource = getImageRes(SHARE_EMAIL, image).substr(1);  // "res/..."
    return platform::current().files().pathFor(platform::FileArea::Resource, resource).string();
}

std::string MgrShare::mailAttachment(std::string_view image) const {
    const std::string file = imageFile(image);
    if (file.empty() || !sptools.isAndroid()) return file;
    // Android's mail app cannot read the app's resources, and the packager keeps only files it
    // does not recognise as pictures uncompressed: a ".txt" twin is shipped for the copy.
    std::string name = std::filesystem::path(file).filename().string();
    if (!isPlainFileName(name)) name = "attachment";
    // For "a.png" the shipped "a.png.txt" is copied to "mail_a.png" in the documents area, so the
    // attachment has its picture extension again.
    const std::filesystem::path copy = platform::current().files().pathFor(platform::FileArea::Documents, "mail_" + name);
    if (!sptools.copyFile(file + ".txt", copy)) {
        log.error("mgr_share: the mail picture cannot be copied", file + ".txt");
        // An empty result lets the mail go out without the picture instead of failing the share.
        return {};
    }
    return copy.string();
}

void MgrShare::beginShare() {
    // At most one live blocker is tracked: an existing one is raised above newer objects instead
    // of being covered by a second.
    if (platform::DisplayObject* blocker = platform::alive(blocker_)) {
        blocker->toFront();
        return;
    }
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    auto* veil = platform::addTouchBlocker(rt->stage(), rt->contentWidth(), rt->contentHeight(), BLOCKER_ALPHA);
    veil->id = std::string(BLOCKER_ID);
    // The weak reference does not keep the blocker alive, so if the stage drops it first, alive
    // returns null and blocking() is false.
    blocker_ = veil->weak_from_this();
}

void MgrShare::endShare() {
    if (platform::DisplayObject* blocker = platform::alive(blocker_)) blocker->removeSelf();
    blocker_.reset();
}

bool MgrShare::blocking() const { return platform::alive(blocker_) != nullptr; }

void MgrShare::reset() {
    // The blocker is removed here because the reports silenced by the new generation return before
    // they reach endShare.
    endShare();
    ++generation_;
}

}  // namespace sluice

/*
 * Drives the share manager channel by channel against recording doubles of Facebook and the
 * composers, then checks what the service was handed, whether the touch blocker is up and which
 * callback was counted. Tests move time by hand: email, Twitter and Instagram outcomes are counted
 * after a delay, while those of Facebook and of an unknown channel are there without an advance.
 * Switching devices with shareOn keeps the recorders and both counters, so a test that shares
 * repeatedly resets them or counts on from their last values.
 */
#include "common/social/mgr_share.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "share_env.h"

namespace sluice {
namespace {

using testing::ShareEnv;
using testing::withVersion;

const ShareContent kContent{.link = "https://sluice.test/get", .image = "images/share.png", .title = "Sluice",
                            .message = "I cleared level 3!"};

class ShareTest : public ShareEnv {
protected:
    // The extra parameters travel on to analytics, where the channel is added to them under
    // "platform". A null value in their place keeps the share out of the analytics file.
    void share(const std::string& channel, const ShareContent& content = kContent,
               Json extra = Json{{"answer", 42}}) {
        mgr_share.share(channel, content, std::move(extra), countSuccess(), countFailure());
    }
    // The outcome arrives 50 ms after the sheet answered.
    void expectOutcomeAfterDelay(int wantSuccesses, int wantFailures) {
        // Needs both counters at zero and no time advanced since the answer: at 30 ms nothing may
        // have come, and at 30 + 40 = 70 ms the delay is over.
        rt.advance(30);
        EXPECT_EQ(successes + failures, 0) << "the outcome came before its delay";
        rt.advance(40);
        EXPECT_EQ(successes, wantSuccesses);
        EXPECT_EQ(failures, wantFailures);
    }
    std::string resFile(const std::string& name) const { return resPath(name).string(); }
};

TEST_F(ShareTest, ChannelsOfferedByDevice) {
    struct Case {
        const char* name;
        platform::DeviceProfile device;
        bool instagramEnabled;
        bool facebook, twitter, instagram;
    };
    // The Twitter limit lies between the two old iOS rows, 4.3.2 refused and 5.0 accepted, and
    // Android 13 is refused however high its number. The Instagram switch opens that channel on
    // iOS and the desktop but has no effect on Android.
    const std::vector<Case> cases{
        {"iOS 12", withVersion(testing::iosDevice(), "12.1"), false, true, true, false},
        {"iOS 12, Instagram on", withVersion(testing::iosDevice(), "12.1"), true, true, true, true},
        {"iOS 5.0 is new enough", withVersion(testing::iosDevice(), "5.0"), false, true, true, false},
        {"iOS 4.3 is too old", withVersion(testing::iosDevice(), "4.3.2"), true, true, false, true},
        {"Android 13", withVersion(testing::androidDevice(), "13"), true, true, false, false},
        {"desktop simulator", platform::DeviceProfile{}, false, true, false, false},
        {"desktop, Instagram on", platform::DeviceProfile{}, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shareOn(c.device);
        cfg.set("enabledInstagram", c.instagramEnabled);
        EXPECT_EQ(mgr_share.canShare("facebook"), c.facebook);
        EXPECT_EQ(mgr_share.canShare("twitter"), c.twitter);
        EXPECT_EQ(mgr_share.canShare("instagram"), c.instagram);
        // Mail is shared only when a caller names it; it is never offered.
        EXPECT_FALSE(mgr_share.canShare("email"));
        EXPECT_FALSE(mgr_share.canShare(""));
    }
}

TEST_F(ShareTest, ImageAddressesByChannel) {
    cfg.set("shareImageUrl", "http://127.0.0.1:8080/share/");
    cfg.set("ver", "2.1");
    // The whole address must match, so only digits may follow the version: "?2.115" puts 15 in the
    // group. The number may differ from call to call, hence the repeated calls to check its range.
    const std::regex web(R"(http://127\.0\.0\.1:8080/share/images/share\.png\?2\.1(\d+))");
    for (int i = 0; i < 30; ++i) {
        const std::string address = mgr_share.getImageRes("facebook", "images/share.png");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(address, m, web)) << address;
        const int n = std::stoi(m[1]);
        EXPECT_GE(n, 10);
        EXPECT_LE(n, 20);
    }
    for (const char* channel : {"email", "twitter", "instagram"}) {
        EXPECT_EQ(mgr_share.getImageRes(channel, "images/share.png"), "/res/images/share.png");
    }
}

TEST_F(ShareTest, BlockerSwallowsTouchesAndTapsUntilTheShareEnds) {
    int touched = 0, tapped = 0;
    auto* below = rt.stage().add<platform::Rect>(200, 200);
    below->x = 320;
    below->y = 480;
    below->addTouchListener([&](const platform::TouchEvent&) { return ++touched, true; });
    below->addTapListener([&](const platform::TapEvent&) { return ++tapped, true; });

    const size_t before = rt.stage().numChildren();
    mgr_share.beginShare();
    mgr_share.beginShare();  // still one veil
    ASSERT_TRUE(mgr_share.blocking());
    // The veil must be the last child, above the rect. The cast gives null for another type, which
    // the assertion catches before the pointer is used.
    const auto* veil = dynamic_cast<platform::Rect*>(rt.stage().child(rt.stage().numChildren() - 1));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->id, MgrShare::BLOCKER_ID);
    EXPECT_EQ(rt.stage().numChildren(), before + 1);
    EXPECT_DOUBLE_EQ(veil->alpha, 0.1);
    EXPECT_EQ(veil->color, (platform::Color{0, 0, 0, 255}));
    const platform::Bounds covered = veil->contentBounds();
    EXPECT_DOUBLE_EQ(covered.xMin, 0);
    EXPECT_DOUBLE_EQ(covered.yMin, 0);
    EXPECT_DOUBLE_EQ(covered.xMax, 640);
    EXPECT_DOUBLE_EQ(covered.yMax, 960);

    rt.touches().touch(platform::TouchPhase::Began, 320, 480);
    rt.touches().touch(platform::TouchPhase::Ended, 320, 480);
    EXPECT_EQ(touched + tapped, 0);

    // One call undoes both beginShare calls: they are not counted, so a doubled start cannot leave
    // the screen blocked.
    mgr_share.endShare();
    EXPECT_FALSE(mgr_share.blocking());
    EXPECT_EQ(rt.stage().numChildren(), before);
    rt.touches().touch(platform::TouchPhase::Began, 320, 480);
    rt.touches().touch(platform::TouchPhase::Ended, 320, 480);
    EXPECT_EQ(touched, 2);
    EXPECT_EQ(tapped, 1);
}

TEST_F(ShareTest, EmailOpensTheDesktopMailLinkAndReportsTheShare) {
    useDesktopComposers();
    share("email");
    ASSERT_EQ(openedURLs().size(), 1u);
    // The body is message, newline, link. Encoding turns a space into %20, the exclamation mark
    // into %21 and the newline into %0A.
    EXPECT_EQ(openedURLs()[0],
              "mailto:?subject=Sluice&body=I%20cleared%20level%203%21%0Ahttps%3A%2F%2Fsluice.test%2Fget");
    expectOutcomeAfterDelay(1, 0);

    const auto events = analyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "share");
    EXPECT_EQ(events[0]["params"], (Json{{"answer", 42}, {"platform", "email"}}));
    EXPECT_TRUE(events[0]["time"].is_number_integer());
}

TEST_F(ShareTest, EmailBodyAndAttachment) {
    share("email", {.link = "https://sluice.test/get", .image = "images/share.png", .title = "Only a title"});
    ASSERT_EQ(composers.mails.size(), 1u);
    EXPECT_EQ(composers.mails[0].subject, "Only a title");
    EXPECT_EQ(composers.mails[0].body, "") << "the link goes only with a message";
    EXPECT_EQ(composers.mails[0].attachments, std::vector<std::string>{resFile("images/share.png")});

    // Sent while the first outcome still waits for its delay: a pending email share does not hold
    // up the next, and the advance below releases both outcomes.
    share("email", {.title = "No picture", .message = "Hello"});
    EXPECT_EQ(composers.mails[1].body, "Hello");
    EXPECT_TRUE(composers.mails[1].attachments.empty());
    rt.advance(100);
    EXPECT_EQ(successes, 2);

    // No mail client: nothing was shared.
    composers.mailOpens = false;
    successes = 0;
    share("email");
    expectOutcomeAfterDelay(0, 1);
    // Still the two events from above: the failed share left no record.
    EXPECT_EQ(analyticsEvents().size(), 2u);
}

TEST_F(ShareTest, AndroidMailAttachesADocumentsCopyOfTheShippedTwin) {
    shareOn(testing::androidDevice());
    // The shipped file carries the resource name plus ".txt". It has to exist before the share,
    // whose mail attaches the copy made under a .png name.
    writeRes("images/share.png.txt", "picture bytes");
    share("email");
    ASSERT_EQ(composers.mails.size(), 1u);
    const std::string copy = docPath("mail_share.png").string();
    EXPECT_EQ(composers.mails[0].attachments, std::vector<std::string>{copy});
    EXPECT_EQ(readDoc("mail_share.png"), "picture bytes");

    // Without the twin the mail still opens, without a picture.
    share("email", {.image = "images/other.png", .title = "t", .message = "m"});
    ASSERT_EQ(composers.mails.size(), 2u);
    // There is no images/other.png.txt to copy. The list must be empty even though the first share
    // already made a mail_share.png, or an old picture would go out with a new mail.
    EXPECT_TRUE(composers.mails[1].attachments.empty());
    rt.advance(100);
    EXPECT_EQ(successes, 2);
}

TEST_F(ShareTest, TwitterOnADevice) {
    struct Case {
        const char* answer;
        int successes, failures;
    };
    for (const Case& c : std::vector<Case>{{"sent", 1, 0}, {"cancelled", 0, 1}}) {
        SCOPED_TRACE(c.answer);
        shareOn(withVersion(testing::iosDevice(), "12"));
        successes = failures = 0;
        share("twitter");
        ASSERT_FALSE(composers.tweets.empty());
        EXPECT_EQ(composers.tweets.back().message, kContent.message);
        EXPECT_EQ(composers.tweets.back().url, kContent.link);
        EXPECT_EQ(composers.tweets.back().image, resFile("images/share.png"));
        EXPECT_TRUE(mgr_share.blocking());
        // This is four times the outcome delay, so the delay must count from the composer's answer
        // and not from its opening.
        rt.advance(200);
        EXPECT_EQ(successes + failures, 0) << "nothing is reported before the composer answers";

        composers.tweetListener(c.answer);
        composers.tweetListener(c.answer);  // a repeated answer counts once
        EXPECT_TRUE(mgr_share.blocking());
        expectOutcomeAfterDelay(c.successes, c.failures);
        EXPECT_FALSE(mgr_share.blocking());
    }
    // The record of the "sent" round is still there after the device switch, and the cancelled
    // round added none.
    ASSERT_EQ(analyticsEvents().size(), 1u);
    EXPECT_EQ(analyticsEvents()[0]["params"]["platform"], "twitter");
}

TEST_F(ShareTest, TwitterWithoutAComposerFailsAndFreesTheScreen) {
    shareOn(withVersion(testing::iosDevice(), "12"));
    // The double still records the tweet but returns false, and that alone settles the share as
    // failed: its listener is never called here.
    composers.tweetOpens = false;
    share("twitter");
    expectOutcomeAfterDelay(0, 1);
    EXPECT_FALSE(mgr_share.blocking());

    // The simulator puts up no blocker.
    shareOn(platform::DeviceProfile{});
    composers.tweetOpens = true;
    share("twitter");
    EXPECT_FALSE(mgr_share.blocking());
}

TEST_F(ShareTest, InstagramOnlyOnARealIphone) {
    struct Case {
        const char* name;
        platform::DeviceProfile device;
        bool takes;
        // Calls that reached the composer double. With 0 the manager turned the share down without
        // asking it, which is why the desktop and Android rows fail although takes is true.
        size_t pluginCalls;
        int successes, failures;
    };
    platform::DeviceProfile pretending;
    const std::vector<Case> cases{
        {"iOS device, taken", testing::iosDevice(), true, 1, 1, 0},
        {"iOS device, refused", testing::iosDevice(), false, 1, 0, 1},
        {"desktop simulator", platform::DeviceProfile{}, true, 0, 0, 1},
        {"Android", testing::androidDevice(), true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shareOn(c.device);
        composers.instagrams.clear();
        composers.instagramTakes = c.takes;
        successes = failures = 0;
        share("instagram");
        EXPECT_EQ(composers.instagrams.size(), c.pluginCalls);
        // Up even in rounds where the composer was not called, since a failure also waits for the
        // delay before it frees the screen.
        EXPECT_TRUE(mgr_share.blocking());
        expectOutcomeAfterDelay(c.successes, c.failures);
        EXPECT_FALSE(mgr_share.blocking());
    }
    shareOn(testing::iosDevice());
    share("instagram");
    ASSERT_EQ(composers.instagrams.size(), 1u);
    EXPECT_EQ(composers.instagrams[0].first, resFile("images/share.png"));
    EXPECT_EQ(composers.instagrams[0].second, "I cleared level 3!\nhttps://sluice.test/get");
}

TEST_F(ShareTest, FacebookPostsTheFeedDialog) {
    cfg.set("shareImageUrl", "http://127.0.0.1/i/");
    shareOn(testing::iosDevice());
    share("facebook");
    ASSERT_EQ(facebook.logins.size(), 1u);
    // The double answers nothing by itself, so the test plays Facebook's login event before it
    // looks for the dialog.
    facebook.session("login");
    ASSERT_EQ(facebook.dialogs.size(), 1u);
    // Refers into the recorder's vector, so it is read before another recorded dialog could move
    // the entries.
    const auto& params = facebook.dialogs[0].params;
    EXPECT_EQ(params.at("link"), kContent.link);
    EXPECT_EQ(params.at("name"), kContent.title);
    EXPECT_EQ(params.at("caption"), kContent.message);
    EXPECT_EQ(params.at("description"), " ");
    // Searching backwards from position 0 is a starts-with test; the rest of the address holds a
    // varying number.
    EXPECT_EQ(params.at("picture").rfind("http://127.0.0.1/i/images/share.png?", 0), 0u) << params.at("picture");
    EXPECT_FALSE(mgr_share.blocking());

    // While Facebook is busy a second share is swallowed.
    share("facebook");
    EXPECT_EQ(facebook.logins.size(), 1u);
    facebook.dialogAnswer("fbconnect://success?post_id=1");
    // No time was advanced, and only the first share's callback ran: the swallowed one reported
    // neither success nor failure.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(analyticsEvents().size(), 1u);
    EXPECT_EQ(analyticsEvents()[0]["params"], (Json{{"answer", 42}, {"platform", "facebook"}}));
}

TEST_F(ShareTest, UnknownChannelsFailAndOnlyObjectsAreReported) {
    share("myspace");
    EXPECT_EQ(failures, 1);
    EXPECT_NE(errorLog().find("mgr_share.share no such channel\tmyspace"), std::string::npos) << errorLog();

    // Extra parameters that are no table: the share succeeds but is not recorded.
    share("email", kContent, Json());
    rt.advance(100);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(analyticsEvents().empty());
}

}  // namespace
}  // namespace sluice

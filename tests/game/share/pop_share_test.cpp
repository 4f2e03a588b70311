/*
 * Runs the real share popup on a simulated device and reads the outcome from recorders that take
 * the place of Facebook and the composers. The fixture builds a complete set of services for a
 * given device and content size, opens the popup with fixed parameters and presses its buttons by
 * touch. Time moves only when a test advances the runtime, so entrances, exits and late callbacks
 * need an explicit step before they are checked. Rebuilding the services ends the life of any
 * popup opened before.
 */
#include "game/popups/pop_share.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/audio/mgr_audio.h"
#include "common/popup/mgr_popup.h"
#include "common/social/share_env.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/app/register_screens.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web.h"

namespace sluice::game {
namespace {

namespace fs = std::filesystem;
using sluice::testing::withVersion;

// The popup built from the shipped layout, pictures and strings, on a content area of any size.
class PopShareTest : public sluice::testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        useResources(sluice::testing::Resources::Shipped);
        // A plain desktop is ready for tests that need no special device; the others call start
        // again with their own.
        start(platform::DeviceProfile{});
    }
    void TearDown() override {
        stop();
        CoreEnv::TearDown();
    }

    void start(const platform::DeviceProfile& device, double w = 640, double h = 960, bool instagram = false) {
        // Makes start repeatable, as the loops over devices and sizes need. The recorders and the
        // two counters belong to the fixture and keep their contents across restarts.
        stop();
        makePlatform(device);
        quietConfig();
        cfg.set("shortUrl", "https://sluice.test/s");
        cfg.set("enabledInstagram", instagram);
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{w, h});
        // Built on the runtime's main queue, so the runtime must exist first.
        web = std::make_unique<platform::Web>(rt->mainQueue(), true);
        platform_->setWeb(web.get());
        platform_->setFacebook(&facebook);
        platform_->setComposers(&composers);
        mgr_settings.init();
        mgr_lang.useLanguage("en");
        mgr_popup.init();
        registerPopups(mgr_popup);
    }
    // Services go first, then the objects in the reverse of their creation: web before the runtime
    // whose queue it was given, and the platform last.
    void stop() {
        resetServicesForTests();
        web.reset();
        rt.reset();
        platform_.reset();
    }

    // Opens the popup as mgr_appshare does and waits for its entrance.
    PopShare* open() {
        SharePopupParams params{"clear", Json{{"level", "1 - 3"}, {"time", "00:12"}, {"answer", "yes"}},
                                [this] { ++completed; }, [this] { ++errors; }};
        EXPECT_TRUE(mgr_popup.show(POP_SHARE, {.params = params, .bgalpha = 0.5, .effect = "fromBottom", .isModal = true}));
        // The popup slides in from the bottom, so positions are measured only after this step.
        rt->advance(500);
        auto* popup = dynamic_cast<PopShare*>(mgr_popup.loaded(POP_SHARE));
        // ASSERT cannot be used in a function that returns a value. The null goes back to the
        // caller, which has to stop on it.
        EXPECT_NE(popup, nullptr);
        EXPECT_NE(popup ? popup->root() : nullptr, nullptr);
        return popup;
    }
    platform::DisplayObject* find(PopShare& popup, const std::string& id) { return tui_all(*popup.root(), id); }
    void press(PopShare& popup, const std::string& id) {
        platform::DisplayObject* button = find(popup, id);
        // This ends only press, not the calling test, which goes on after the failure.
        ASSERT_NE(button, nullptr) << id;
        rt->touches().pressCentre(*button);
    }

    std::unique_ptr<platform::Runtime> rt;
    std::unique_ptr<platform::Web> web;
    sluice::testing::RecordingFacebook facebook;
    sluice::testing::RecordingComposers composers;
    int completed = 0;
    int errors = 0;
};

TEST_F(PopShareTest, OffersTheChannelsOfTheDeviceCentredInTheRow) {
    struct Case {
        const char* name;
        platform::DeviceProfile device;
        bool instagram;
        std::vector<std::string> channels;
    };
    // Instagram needs both the setting and the iPhone: on Android the setting alone still leaves
    // only Facebook.
    const std::vector<Case> cases{
        {"desktop", platform::DeviceProfile{}, false, {"facebook"}},
        {"Android, Instagram on", withVersion(sluice::testing::androidDevice(), "13"), true, {"facebook"}},
        {"iPhone", withVersion(sluice::testing::iosDevice(), "12"), false, {"facebook", "twitter"}},
        {"iPhone, Instagram on", withVersion(sluice::testing::iosDevice(), "12"), true,
         {"facebook", "twitter", "instagram"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.device, 640, 960, c.instagram);
        PopShare* popup = open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->channels(), c.channels);
        double sum = 0;
        for (const char* layer : {"layerFacebook", "layerTwitter", "layerInstagram"}) {
            platform::DisplayObject* group = find(*popup, layer);
            ASSERT_NE(group, nullptr);
            // Adding 5 skips the word "layer": layerTwitter becomes btnTwitter, which channelOf
            // must turn into twitter.
            const std::string channel = PopShare::channelOf(std::string("btn") + (layer + 5));
            const bool offered = std::find(c.channels.begin(), c.channels.end(), channel) != c.channels.end();
            // Channels that are not offered still have their group in the tree, but hidden.
            EXPECT_EQ(group->effectivelyVisible(), offered) << layer;
            if (offered) {
                const platform::Bounds b = find(*popup, "btn" + std::string(layer + 5))->contentBounds();
                sum += (b.xMin + b.xMax) / 2;
            }
        }
        // The mean of the button centres must be the middle of the 640 wide area. Two buttons
        // centred at 220 and 420, for instance, sum to 640 and average 320.
        EXPECT_NEAR(sum / static_cast<double>(c.channels.size()), 320, 1) << "the offered buttons sit off centre";
        EXPECT_NE(find(*popup, popup->backButtonId()), nullptr);
    }
}

TEST_F(PopShareTest, ChoosingAChannelHidesThePopupAndSharesThere) {
    start(withVersion(sluice::testing::iosDevice(), "12"));
    PopShare* popup = open();
    ASSERT_NE(popup, nullptr);
    press(*popup, "btnTwitter");
    press(*popup, "btnFacebook");  // the popup is already leaving: no second share
    rt->advance(400);
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    // Shows that the second press was ignored, since a Facebook share begins with a login.
    EXPECT_TRUE(facebook.logins.empty());
    ASSERT_EQ(composers.tweets.size(), 1u);
    EXPECT_EQ(composers.tweets[0].message, "Level 1 - 3 of #Sluice cleared in 00:12. Can you beat me?");
    EXPECT_EQ(composers.tweets[0].url, "https://sluice.test/s");

    // The composer's answer decides the result; the callback is looked for after another step of
    // the clock.
    composers.tweetListener("sent");
    rt->advance(100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(mgr_share.blocking());
    const auto log = platform::FileAreas::readFile(docPath("analytics.jsonl")).value_or("");
    // The closing brace is part of the search, so level and time must not be in the report.
    EXPECT_NE(log.find(R"("params":{"answer":"yes","platform":"twitter"})"), std::string::npos) << log;

    // Facebook, through its login and feed dialog.
    popup = open();
    ASSERT_NE(popup, nullptr);
    press(*popup, "btnFacebook");
    // The login is expected right after the press, with no time for the popup to leave.
    ASSERT_EQ(facebook.logins.size(), 1u);
    facebook.session("login");
    ASSERT_EQ(facebook.dialogs.size(), 1u);
    EXPECT_EQ(facebook.dialogs[0].params.at("name"), "Level 1 - 3 cleared!");
    facebook.dialogAnswer("fbconnect://success?post_id=3");
    // The count runs on from the tweet, so 2 means one completion for each share.
    EXPECT_EQ(completed, 2);
}

TEST_F(PopShareTest, ClosingIsASharingThatDidNotHappen) {
    PopShare* popup = open();
    ASSERT_NE(popup, nullptr);
    press(*popup, "btnClose");
    rt->advance(400);
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    // Closing must call onError exactly once, so that whoever asked for the share gets an answer.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(facebook.logins.empty());
    EXPECT_TRUE(composers.tweets.empty());
}

// The popup fits every content area inside the screen, its parts inside the panel and apart from
// one another. With SLUICE_SHOTS set to a folder, a picture of each is written there.
TEST_F(PopShareTest, FitsEveryContentArea) {
    // Null when the variable is not set, and then no picture is drawn.
    const char* shots = std::getenv("SLUICE_SHOTS");
    for (auto [w, h] : std::vector<std::pair<int, int>>{{640, 960}, {640, 1136}, {768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // An iPhone with Instagram on shows all three channels, the fullest row the popup can
        // have.
        start(withVersion(sluice::testing::iosDevice(), "12"), w, h, true);
        PopShare* popup = open();
        ASSERT_NE(popup, nullptr);
        const platform::Bounds panel = find(*popup, "sprPanel")->contentBounds();
        EXPECT_GE(panel.xMin, 0);
        EXPECT_LE(panel.xMax, w);
        EXPECT_NEAR((panel.yMin + panel.yMax) / 2, h / 2.0, 1);
        // Each part is compared with those before it, so every pair is checked once: 28 pairs for
        // the eight parts.
        std::vector<platform::Bounds> parts;
        for (const char* id : {"btnFacebook", "btnTwitter", "btnInstagram", "lblFacebook", "lblTwitter",
                               "lblInstagram", "lblMessage", "btnClose"}) {
            const platform::Bounds b = find(*popup, id)->contentBounds();
            EXPECT_GE(b.xMin, panel.xMin - 30) << id;  // the close button may overhang the rim
            EXPECT_LE(b.xMax, panel.xMax + 30) << id;
            EXPECT_GE(b.yMin, panel.yMin - 30) << id;
            // No allowance here: the overhang of 30 is granted at the sides and the top only.
            EXPECT_LE(b.yMax, panel.yMax) << id;
            for (const auto& other : parts) {
                // Two boxes are apart when one ends before the other begins on either axis.
                // Touching counts as apart: 0 to 100 beside 100 to 200 passes.
                const bool apart = b.xMax <= other.xMin || other.xMax <= b.xMin || b.yMax <= other.yMin ||
                                   other.yMax <= b.yMin;
                EXPECT_TRUE(apart) << id << " overlaps an earlier part";
            }
            parts.push_back(b);
        }
        if (shots) {
            auto renderer = platform::Renderer::createOffscreen(w, h);
            ASSERT_NE(renderer, nullptr);
            renderer->render(*rt);
            // Gives names such as pop_share_640x960.png, one for each size, so the pictures do not
            // overwrite one another.
            const fs::path path = fs::path(shots) / ("pop_share_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
            EXPECT_TRUE(renderer->savePNG(path.string())) << path;
        }
    }
}

}  // namespace
}  // namespace sluice::game

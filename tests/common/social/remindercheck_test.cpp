/*
 * Walks the rating reminder through its alert: checkReminder shows it and returns true, or returns
 * false and runs the rated callback at once. A pressed button runs both callbacks, whatever the
 * answer, while dismiss runs the closed one alone. The answers are kept in mgr_settings under rate
 * and isNotRate and silence later checks, so tests that ask repeatedly clear them between rounds.
 * Device and target store decide the button order and the store page.
 */
#include "common/social/mgr_remindercheck.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/popup/front_keys.h"
#include "social_env.h"

namespace sluice {
namespace {

using testing::SocialEnv;

constexpr const char* kPackage = "org.sluice.game";
constexpr const char* kAppId = "1234567890";

class Reminder : public SocialEnv {
protected:
    void SetUp() override {
        SocialEnv::SetUp();
        configure("google");
    }
    void configure(const std::string& targetStore) {
        cfg.build(std::nullopt, targetStore);
        cfg.set("errorprint", false);
        cfg.set("errorlog", true);
        cfg.set("appName", "Sluice");
        cfg.set("iOSAppId", kAppId);
        cfg.set("PackageName", kPackage);
    }
    // Asks with callbacks that count their calls.
    bool check() {
        return mgr_remindercheck.checkReminder([this] { ++rated; }, [this] { ++closed; });
    }
    // The button of the shown alert that carries this label.
    int buttonOf(const std::string& label) {
        // Needs an alert on screen, since alert() is followed without a check. Numbers start at 1
        // as pressButton expects, so the second label gives 2; a missing label fails the test and
        // gives 0.
        const auto& buttons = alert()->buttons;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == label) return static_cast<int>(i) + 1;
        }
        ADD_FAILURE() << "no button " << label;
        return 0;
    }

    // Grows when the reminder is settled for its caller: after any button, and at once when the
    // check shows no alert. It does not mean that the player rated.
    int rated = 0;
    // Grows when this caller's alert goes away, by a button or by dismiss, so it falls behind
    // rated when nothing was shown.
    int closed = 0;
};

TEST_F(Reminder, AsksWithTheShippedStringsAndTheAppName) {
    cfg.set("appName", "Brick Sluice");
    ASSERT_TRUE(check());
    EXPECT_TRUE(mgr_remindercheck.busy());
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title, mgr_lang.getString("remindercheck_title"));
    // The comparison above would hold even if both sides carried this marker, so it is ruled out
    // separately.
    EXPECT_EQ(alert()->title.find("(MISSING)"), std::string::npos);
    EXPECT_NE(alert()->message.find("Brick Sluice"), std::string::npos);
    EXPECT_EQ(alert()->message.find("{app_name}"), std::string::npos);
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Remind me later", "No, thanks", "Rate it now"}));
    EXPECT_EQ(rated + closed, 0);  // nothing is answered before a button

    mgr_lang.useLanguage("de");
    // Button 1 is "Remind me later" here, which stores nothing, so the next check asks again and
    // builds its alert from the German strings.
    rt.alerts().pressButton(1);
    ASSERT_TRUE(check());
    EXPECT_EQ(alert()->buttons, (std::vector<std::string>{"Später erinnern", "Nein, danke", "Jetzt bewerten"}));
    EXPECT_NE(alert()->message.find("Brick Sluice"), std::string::npos);
}

// Which button rates, and which store page it opens, depends on the device and the target store.
TEST_F(Reminder, RatingOpensTheStorePageOfTheDevice) {
    struct Case {
        const char* name;
        platform::DeviceProfile device;
        const char* targetStore;
        bool pretendIos;
        // First on iOS and third elsewhere, with "Remind me later" at the other end and "No,
        // thanks" second in both orders.
        int rateButton;
        std::string url;
    };
    const std::string play = std::string("https://play.google.com/store/apps/details?id=") + kPackage;
    const std::vector<Case> cases{
        {"iOS device", testing::iosDevice(), "google", false, 1,
         std::string("https://apps.apple.com/app/id") + kAppId + "?action=write-review"},
        {"Android, Google Play", testing::androidDevice(), "google", false, 3, play},
        {"Android, Amazon", testing::androidDevice(), "amazon", false, 3,
         std::string("https://www.amazon.com/gp/mas/dl/android?p=") + kPackage},
        // The simulator's store is "test", so an Amazon build still rates on Google Play there.
        {"desktop simulator", platform::DeviceProfile{}, "amazon", false, 3, play},
        {"simulator pretending iOS", platform::DeviceProfile{}, "google", true, 1,
         std::string("https://apps.apple.com/app/id") + kAppId + "?action=write-review"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(c.device);
        configure(c.targetStore);
        cfg.set("simulatorpretendios", c.pretendIos);
        rated = closed = 0;

        ASSERT_TRUE(check());
        EXPECT_EQ(buttonOf("Rate it now"), c.rateButton);
        EXPECT_EQ(buttonOf("No, thanks"), 2);
        ASSERT_TRUE(rt.alerts().pressButton(c.rateButton));
        EXPECT_EQ(openedURLs(), std::vector<std::string>{c.url});
        EXPECT_EQ(mgr_settings.get("rate"), Json(1));
        EXPECT_FALSE(mgr_settings.get("isNotRate"));
        EXPECT_EQ(rated, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(mgr_remindercheck.busy());

        // Rated for good: no more alerts, and the rated callback answers at once.
        EXPECT_FALSE(check());
        EXPECT_EQ(rt.alerts().count(), 0u);
        EXPECT_EQ(rated, 2);
        EXPECT_EQ(closed, 1);
        // Removes the stored rating, which would keep the next row from asking.
        mgr_settings.set("rate", std::nullopt);
    }
}

TEST_F(Reminder, LaterAsksAgainAndNoEndsIt) {
    ASSERT_TRUE(check());
    rt.alerts().pressButton(buttonOf("Remind me later"));
    EXPECT_EQ(rated, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(mgr_settings.get("rate"));
    EXPECT_FALSE(mgr_settings.get("isNotRate"));
    EXPECT_TRUE(openedURLs().empty());

    ASSERT_TRUE(check());
    rt.alerts().pressButton(buttonOf("No, thanks"));
    // Declining has its own key, apart from rate, and silences the third check below just as a
    // rating does.
    EXPECT_EQ(mgr_settings.get("isNotRate"), Json(1));
    EXPECT_TRUE(openedURLs().empty());
    EXPECT_EQ(rated, 2);
    EXPECT_EQ(closed, 2);

    EXPECT_FALSE(check());
    EXPECT_EQ(rt.alerts().count(), 0u);
    EXPECT_EQ(rated, 3);
    EXPECT_EQ(closed, 2);
}

// Escape means "later", wherever the device puts that button.
TEST_F(Reminder, TheEscapeKeyAsksLater) {
    // The later button is third on iOS and first on Android, so a key tied to one button number
    // would fail on one of them.
    for (const auto& device : {testing::iosDevice(), testing::androidDevice()}) {
        startOn(device);
        configure("google");
        rated = closed = 0;
        ASSERT_TRUE(check());
        EXPECT_TRUE(pressBackButton());
        EXPECT_EQ(rt.alerts().count(), 0u);
        EXPECT_EQ(rated, 1);
        EXPECT_FALSE(mgr_settings.get("rate"));
        EXPECT_FALSE(mgr_settings.get("isNotRate"));
        EXPECT_TRUE(openedURLs().empty());
    }
}

TEST_F(Reminder, NeverShowsWhenSwitchedOffOrAlreadyAnswered) {
    struct Case {
        const char* name;
        bool enabled;
        const char* key;
        Json value;
        bool shows;
    };
    // The text "1" counts as declined just like the number, while 2 does not: the value decides,
    // and the mere presence of the key is not enough.
    const std::vector<Case> cases{
        {"switched off", false, nullptr, nullptr, false},
        {"rated", true, "rate", 1, false},
        {"declined, stored as text", true, "isNotRate", "1", false},
        {"declined by another value", true, "isNotRate", 2, true},
        {"nothing stored", true, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both keys, because a row sets at most one and a leftover from the row before
        // could decide the result instead.
        mgr_settings.set("rate", std::nullopt);
        mgr_settings.set("isNotRate", std::nullopt);
        if (c.key) mgr_settings.set(c.key, c.value);
        cfg.set("enabledReminderCheck", c.enabled);
        rated = closed = 0;
        EXPECT_EQ(check(), c.shows);
        EXPECT_EQ(rt.alerts().count(), c.shows ? 1u : 0u);
        EXPECT_EQ(rated, c.shows ? 0 : 1);
        EXPECT_EQ(closed, 0);
        // Takes down the alert of a row that showed one; the last two rows both do, and the second
        // would otherwise find the first alert still up. It has to follow the check of closed,
        // which it raises.
        mgr_remindercheck.dismiss();
    }
}

// A second check while the alert is up shows nothing more, and the answer goes to the caller
// whose alert it is.
TEST_F(Reminder, ASecondCheckWhileUpDoesNotTakeOverTheAlert) {
    int firstRated = 0, firstClosed = 0;
    ASSERT_TRUE(mgr_remindercheck.checkReminder([&] { ++firstRated; }, [&] { ++firstClosed; }));
    EXPECT_FALSE(check());
    EXPECT_EQ(rt.alerts().count(), 1u);
    // The refused caller is answered at once, but its closed callback stays unused, as the alert
    // is not its own.
    EXPECT_EQ(rated, 1);

    rt.alerts().pressButton(buttonOf("No, thanks"));
    EXPECT_EQ(firstRated, 1);
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(rated, 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(Reminder, AlertTakenDownWithoutAnswerIsClosedNotRated) {
    ASSERT_TRUE(check());
    EXPECT_TRUE(mgr_remindercheck.dismiss());
    EXPECT_EQ(rt.alerts().count(), 0u);
    EXPECT_FALSE(mgr_remindercheck.busy());
    EXPECT_EQ(rated, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(mgr_settings.get("isNotRate"));
    EXPECT_FALSE(mgr_remindercheck.dismiss());
    EXPECT_TRUE(check());  // nothing was answered, so it asks again
}

TEST_F(Reminder, FailingCallbacksAreLoggedAndTheReminderGoesOn) {
    // The exception stops at this one callback, so closed still runs and the reminder becomes free
    // for the next check.
    ASSERT_TRUE(mgr_remindercheck.checkReminder([] { throw std::runtime_error("rated broke"); },
                                                [this] { ++closed; }));
    rt.alerts().pressButton(buttonOf("Remind me later"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(mgr_remindercheck.busy());
    EXPECT_NE(errorLog().find("=================Error in safe_call :mgr_remindercheck.rated"), std::string::npos)
        << errorLog();
    EXPECT_NE(errorLog().find("rated broke"), std::string::npos);

    // A null rated callback is accepted. The alert can show again because "Remind me later" stored
    // no answer.
    ASSERT_TRUE(mgr_remindercheck.checkReminder(nullptr, [] { throw std::runtime_error("closed broke"); }));
    rt.alerts().pressButton(buttonOf("Remind me later"));
    EXPECT_FALSE(mgr_remindercheck.busy());
    EXPECT_NE(errorLog().find("closed broke"), std::string::npos);
}

TEST_F(Reminder, RatingWithoutAUsablePackageNameOpensNothing) {
    for (const char* package : {"", "org.sluice&ref=x", "sluice"}) {
        SCOPED_TRACE(package);
        cfg.set("PackageName", package);
        // The round before stored its rating in spite of the missing page, and that would silence
        // this check.
        mgr_settings.set("rate", std::nullopt);
        ASSERT_TRUE(check());
        rt.alerts().pressButton(buttonOf("Rate it now"));
        EXPECT_TRUE(openedURLs().empty());
        EXPECT_EQ(mgr_settings.get("rate"), Json(1));  // the player's answer counts all the same
    }
    EXPECT_EQ(countOf(errorLog(), "mgr_remindercheck: no rating page"), 3u) << errorLog();
}

}  // namespace
}  // namespace sluice

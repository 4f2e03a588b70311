/*
 * Checks when mgr_gamenetworks logs in, what it sends while logged in and how it records
 * achievements. A test picks a device profile and calls init, which reads the achievement table;
 * the Start event then begins the login on an iOS device. A fake network records what reaches it
 * and lets the test fire the login results. Marks in mgr_settings keep an achievement from being
 * reported twice, even when it was earned while logged out.
 */
#include "common/social/mgr_gamenetworks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "social_env.h"

namespace sluice {
namespace {

using testing::LoggingInGameNetwork;
using testing::SocialEnv;
namespace fs = std::filesystem;
using Score = LoggingInGameNetwork::Score;
using Unlock = LoggingInGameNetwork::Unlock;

// Two usable entries and two that have to be refused: one with an empty identifier, and one that
// is a bare text where an object is needed.
constexpr const char* kTable = R"({
  "first_clear": {"achievement": "net.first_clear"},
  "all_stars": {"achievement": "net.all_stars"},
  "unnamed": {"achievement": ""},
  "broken": "net.broken"
})";

class GameNetwork : public SocialEnv {
protected:
    void SetUp() override {
        SocialEnv::SetUp();
        writeRes("dat/gamenetworks.jsn", kTable);
    }
    // init has to come before the event, because the login begins when Start arrives and not
    // inside init.
    void startOnDevice(const platform::DeviceProfile& device) {
        startOn(device);
        mgr_gamenetworks.init();
        platform_->sendSystemEvent(platform::SystemEvent::Start);
    }
};

TEST_F(GameNetwork, SimulatorAndAndroidNeverLogIn) {
    // The default profile is the simulator. Neither device asks for a login, so scores and the
    // board are refused with false and nothing reaches the network.
    for (const auto& device : {platform::DeviceProfile{}, testing::androidDevice()}) {
        SCOPED_TRACE(device.osName());
        startOnDevice(device);
        EXPECT_TRUE(network.providers.empty());
        EXPECT_FALSE(mgr_gamenetworks.loggedIn());
        EXPECT_FALSE(mgr_gamenetworks.setScore(12));
        EXPECT_FALSE(mgr_gamenetworks.showBoard());
        EXPECT_TRUE(network.scores.empty());
        EXPECT_TRUE(network.screens.empty());
        ASSERT_TRUE(mgr_gamenetworks.achievements());  // the table is read everywhere
    }
}

TEST_F(GameNetwork, IosDeviceStartsOnTheStartEventAndSendsOnlyWhileLoggedIn) {
    startOn(testing::iosDevice());
    mgr_gamenetworks.init();
    EXPECT_TRUE(network.providers.empty());  // not before the application runs
    // Resume alone does not begin the login. The first Start does, and the second one must not ask
    // again.
    platform_->sendSystemEvent(platform::SystemEvent::Resume);
    EXPECT_TRUE(network.providers.empty());
    platform_->sendSystemEvent(platform::SystemEvent::Start);
    EXPECT_EQ(network.providers, std::vector<std::string>{"gamecenter"});
    platform_->sendSystemEvent(platform::SystemEvent::Start);
    EXPECT_EQ(network.providers.size(), 1u);

    // Sending is refused before the login is answered, after it fails and, further down, after the
    // player signs out. The refused scores are dropped and not queued: 37 is the one score that
    // arrives.
    EXPECT_FALSE(mgr_gamenetworks.setScore(3));
    network.loginFails();
    EXPECT_FALSE(mgr_gamenetworks.setScore(3));
    network.login();
    EXPECT_TRUE(mgr_gamenetworks.loggedIn());
    EXPECT_TRUE(mgr_gamenetworks.setScore(37));
    EXPECT_TRUE(mgr_gamenetworks.showBoard());
    EXPECT_EQ(network.scores, (std::vector<Score>{{"sluice.stars", 37}}));
    EXPECT_EQ(network.screens, std::vector<std::string>{"leaderboards"});

    network.loginFails();  // the player signed out
    EXPECT_FALSE(mgr_gamenetworks.setScore(38));
    EXPECT_FALSE(mgr_gamenetworks.showBoard());
    EXPECT_EQ(network.scores.size(), 1u);
}

TEST_F(GameNetwork, LoginCallbacksAnswerAtOnceAndOnTheNextLoginEvent) {
    startOnDevice(testing::iosDevice());
    std::vector<std::string> calls;
    // The player is logged out, so failure is called at once. The pair also stays registered for
    // the next login event, which calls success and then drops it.
    mgr_gamenetworks.checkGameCenterLogin([&] { calls.push_back("success"); }, [&] { calls.push_back("failure"); });
    EXPECT_EQ(calls, std::vector<std::string>{"failure"});
    network.login();
    EXPECT_EQ(calls, (std::vector<std::string>{"failure", "success"}));
    network.login();  // the pair answered once
    EXPECT_EQ(calls.size(), 2u);

    // Logged in this time, so success comes at once and the failed login then calls failure. If
    // the first pair were still registered, the list would have a fifth entry.
    mgr_gamenetworks.checkGameCenterLogin([&] { calls.push_back("success"); }, [&] { calls.push_back("failure"); });
    EXPECT_EQ(calls.back(), "success");
    network.loginFails();
    EXPECT_EQ(calls, (std::vector<std::string>{"failure", "success", "success", "failure"}));

    // The last event left the player logged out, so the throwing handler runs inside this call.
    // Its exception has to end in the error log and not reach the caller.
    mgr_gamenetworks.checkGameCenterLogin(nullptr, [] { throw std::runtime_error("login handler broke"); });
    EXPECT_NE(errorLog().find("login handler broke"), std::string::npos);
}

TEST_F(GameNetwork, AchievementsAreReportedOnceAndNeverSentLater) {
    startOnDevice(testing::iosDevice());
    // The name is lowered before it is used, so "First_Clear" sets first_clear_achv. The mark is
    // set even though nothing could be sent, which is why the same achievement is refused after
    // the login below.
    EXPECT_TRUE(mgr_gamenetworks.levelComplete("First_Clear"));  // logged out: only marked
    EXPECT_EQ(mgr_settings.get("first_clear_achv"), Json("1"));
    EXPECT_TRUE(network.unlocks.empty());

    network.login();
    EXPECT_FALSE(mgr_gamenetworks.levelComplete("first_clear"));
    EXPECT_TRUE(mgr_gamenetworks.levelComplete("all_stars"));
    EXPECT_FALSE(mgr_gamenetworks.levelComplete("all_stars"));
    EXPECT_EQ(network.unlocks, (std::vector<Unlock>{{"net.all_stars", 100, true}}));

    mgr_settings.set("all_stars_achv", std::nullopt);
    mgr_settings.set("first_clear_achv", 1);  // a number reads the same as the text
    EXPECT_FALSE(mgr_gamenetworks.levelComplete("first_clear"));

    for (const char* name : {"unnamed", "broken", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mgr_gamenetworks.levelComplete(name));
        // A mark left behind here would block the achievement once the table has a usable entry
        // for it.
        EXPECT_FALSE(mgr_settings.get(std::string(name) + "_achv"));
    }
    EXPECT_EQ(network.unlocks.size(), 1u);
    EXPECT_EQ(rt.alerts().count(), 0u);  // the alert is the simulator's stand-in for the banner
}

TEST_F(GameNetwork, SimulatorShowsTheAchievementAsAnAlert) {
    startOnDevice(platform::DeviceProfile{});
    EXPECT_TRUE(mgr_gamenetworks.levelComplete("first_clear"));
    ASSERT_NE(alert(), nullptr);
    // The title carries the identifier from the table, not the name passed to levelComplete.
    EXPECT_EQ(alert()->title, "net.first_clear Complete!");
    EXPECT_EQ(alert()->message, "");
    EXPECT_EQ(alert()->buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(network.unlocks.empty());
}

TEST_F(GameNetwork, UnusableOrMissingTableMeansNoAchievements) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        bool errorEntry;
    };
    for (const Case& c : {Case{"absent", nullptr, false}, Case{"a list", "[1, 2]", true},
                          Case{"not JSON", "{first_clear", true}}) {
        SCOPED_TRACE(c.name);
        // SetUp has already written a good table, so it is removed first; otherwise the "absent"
        // case would find it.
        fs::remove(resPath("dat/gamenetworks.jsn"));
        fs::remove(docPath("error.log"));
        if (c.content) writeRes("dat/gamenetworks.jsn", c.content);
        startOnDevice(testing::iosDevice());
        EXPECT_FALSE(mgr_gamenetworks.achievements());
        EXPECT_FALSE(mgr_gamenetworks.levelComplete("first_clear"));
        EXPECT_EQ(!errorLog().empty(), c.errorEntry) << errorLog();
        network.login();  // the rest of the service works without a table
        EXPECT_TRUE(mgr_gamenetworks.setScore(1));
    }
}

TEST_F(GameNetwork, ShippedTableIsUsable) {
    copyShipped("dat/gamenetworks.jsn");
    mgr_gamenetworks.init();
    ASSERT_TRUE(mgr_gamenetworks.achievements());
    ASSERT_FALSE(mgr_gamenetworks.achievements()->empty());
    for (const auto& [name, entry] : mgr_gamenetworks.achievements()->items()) {
        SCOPED_TRACE(name);
        // levelComplete looks names up in lower case, so a shipped name with a capital letter
        // could not be found.
        EXPECT_EQ(asciiLower(name), name);
        ASSERT_TRUE(entry.is_object());
        // contains has to come first: on a const Json the [] operator requires the key to exist.
        EXPECT_TRUE(entry.contains("achievement") && entry["achievement"].is_string());
    }
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace sluice

// What the clear popup does with progress, the game network and the rating reminder, over many
// levels: scores follow the star count, and the reminder asks on every tenth level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/social/social_env.h"
#include "game/progress/mgr_game.h"

namespace sluice {
namespace {

using sluice::testing::SocialEnv;
using Score = sluice::testing::LoggingInGameNetwork::Score;

class ClearFlow : public SocialEnv {
protected:
    // Starts the services as the game does, on the given device.
    void startGame(const platform::DeviceProfile& device) {
        startOn(device);
        mgr_game.init();
        mgr_beat.init();
        mgr_gamenetworks.init();
        platform_->sendSystemEvent(platform::SystemEvent::Start);
    }
    // The clear popup's part: the star, the score, and the reminder on levels 10 and 20.
    void clearLevel(int stage, int level) {
        if (!mgr_game.isClear(stage, level)) mgr_game.setClear(stage, level);
        mgr_gamenetworks.setScore(mgr_game.getStarsCount());
        if (level % 10 == 0) mgr_remindercheck.checkReminder(nullptr, [] {});
    }
    // Clears the levels and gives the levels on which the reminder came up.
    std::vector<std::string> clearAndSeeReminders(int stage, int from, int to) {
        std::vector<std::string> asked;
        for (int level = from; level <= to; ++level) {
            clearLevel(stage, level);
            if (mgr_remindercheck.busy()) asked.push_back(std::to_string(stage) + "-" + std::to_string(level));
            if (mgr_remindercheck.busy() && level != to) {
                ADD_FAILURE() << "the reminder was left up on " << asked.back();
                return asked;
            }
        }
        return asked;
    }
    void answer(const std::string& label) {
        ASSERT_NE(alert(), nullptr);
        const auto& buttons = alert()->buttons;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == label) {
                rt.alerts().pressButton(static_cast<int>(i) + 1);
                return;
            }
        }
        FAIL() << "no button " << label;
    }
};

TEST_F(ClearFlow, ReminderAsksOnTenthLevelsUntilThePlayerSaysNo) {
    cfg.set("iOSAppId", "1234567890");
    startGame(testing::iosDevice());
    network.login();

    EXPECT_EQ(clearAndSeeReminders(1, 1, 10), std::vector<std::string>{"1-10"});
    EXPECT_EQ(alert()->title, "Enjoying the game?");
    answer("Remind me later");
    EXPECT_EQ(clearAndSeeReminders(1, 11, 20), std::vector<std::string>{"1-20"});
    answer("Remind me later");
    EXPECT_EQ(clearAndSeeReminders(2, 1, 10), std::vector<std::string>{"2-10"});
    answer("No, thanks");
    EXPECT_TRUE(clearAndSeeReminders(2, 11, 20).empty());
    EXPECT_TRUE(clearAndSeeReminders(3, 1, 20).empty());
    EXPECT_TRUE(openedURLs().empty());

    // Every clear submitted the star count after it; a repeat clear submits the same total.
    ASSERT_EQ(network.scores.size(), 60u);
    EXPECT_EQ(network.scores.front(), (Score{"sluice.stars", 1}));
    EXPECT_EQ(network.scores.back(), (Score{"sluice.stars", 60}));
    clearLevel(3, 5);
    EXPECT_EQ(network.scores.back(), (Score{"sluice.stars", 60}));
}

TEST_F(ClearFlow, RatingEndsTheReminderAndItStaysEndedAfterARestart) {
    cfg.set("PackageName", "org.sluice.game");
    startGame(testing::androidDevice());
    EXPECT_EQ(clearAndSeeReminders(4, 1, 10), std::vector<std::string>{"4-10"});
    answer("Rate it now");
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.sluice.game"});
    EXPECT_TRUE(network.scores.empty());  // Android never logs in

    startGame(testing::androidDevice());
    EXPECT_EQ(mgr_game.getStageStarsCount(4), 10);
    EXPECT_TRUE(clearAndSeeReminders(4, 11, 20).empty());
}

// The desktop has no store page to rate in as shipped, so it never asks; and no game network.
TEST_F(ClearFlow, DesktopNeverAsksAndSendsNoScores) {
    startGame(platform::DeviceProfile{});
    EXPECT_TRUE(clearAndSeeReminders(5, 1, 20).empty());
    EXPECT_EQ(rt.alerts().count(), 0u);
    EXPECT_TRUE(network.providers.empty());
    EXPECT_TRUE(network.scores.empty());
    EXPECT_FALSE(mgr_gamenetworks.showBoard());

    // Given a store id it asks on the tenth levels, unless switched off.
    cfg.set("PackageName", "org.sluice.game");
    EXPECT_EQ(clearAndSeeReminders(4, 1, 10), std::vector<std::string>{"4-10"});
    EXPECT_EQ(alert()->buttons.front(), "Remind me later");
    answer("Remind me later");
    cfg.set("enabledReminderCheck", false);
    EXPECT_TRUE(clearAndSeeReminders(4, 11, 20).empty());
}

}  // namespace
}  // namespace sluice

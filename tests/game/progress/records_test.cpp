/*
 * Checks the sums that gameRecords makes of stars, perfect clears and best times, and the choice
 * of the level to play next, against progress held in mgr_settings. Progress gets there by
 * recordClear and direct sets, or by a generated defaults file that init reads. Level ids run on
 * through stages of 20, so id 45 is level 3-5, and stages[2] holds the sums of stage 3.
 */
#include "game/progress/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core_test_env.h"
#include "game/progress/mgr_game.h"

namespace sluice {
namespace {

using sluice::testing::CoreEnv;

class Records : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        mgr_settings.init();
        mgr_game.init();
    }
    // Shipped defaults with levels 1..cleared cleared and 1..perfect perfect, read afresh.
    void progress(int cleared, int perfect) {
        Json defaults = Json::object();
        for (int id = 1; id <= cleared; ++id) defaults[MgrGame::clearKey(id)] = true;
        for (int id = 1; id <= perfect; ++id) defaults[MgrGame::perfectKey(id)] = true;
        writeRes("dat/defsettings.jsn", defaults.dump());
        mgr_settings.init();
    }
};

TEST_F(Records, StagesAndTotalsAddUpStarsPerfectClearsAndBestTimes) {
    EXPECT_EQ(gameRecords().total.stars, 0);
    EXPECT_EQ(gameRecords().notCleared(), 100);

    using Facts = MgrGame::ClearFacts;
    mgr_game.recordClear(1, 1, Facts{.seconds = 12, .drags = 1, .perfect = true});
    mgr_game.recordClear(1, 2, Facts{.seconds = 50, .drags = 4, .perfect = false});
    mgr_game.recordClear(3, 20, Facts{.seconds = 3599, .drags = 30, .perfect = true});
    mgr_settings.set("_45", Json(0));         // a clear without a time (an older game's) counts as a star only
    mgr_settings.set("46_rec", Json("soon"));  // a time that is no number adds nothing
    mgr_settings.set("_46", Json(true));
    mgr_settings.set("61_rec", Json(7));      // a time without its clear flag is still that level's best time

    const GameRecords records = gameRecords();
    // Levels 1-1 and 1-2 give two stars and 12 + 50 = 62 seconds.
    EXPECT_EQ(records.stages[0].stars, 2);
    EXPECT_EQ(records.stages[0].perfect, 1);
    EXPECT_EQ(records.stages[0].bestTimes, 62);
    EXPECT_EQ(records.stages[0].timedLevels, 2);
    // The stars are 3-20 and the bare flags of ids 45 and 46; only 3-20 adds a time, so
    // timedLevels stays at 1.
    EXPECT_EQ(records.stages[2].stars, 3);
    EXPECT_EQ(records.stages[2].bestTimes, 3599);
    EXPECT_EQ(records.stages[2].timedLevels, 1);
    EXPECT_EQ(records.stages[3].stars, 0);
    // Id 61 is 3 * 20 + 1, level 4-1, so its 7 seconds go to stages[3] although that stage has no
    // star.
    EXPECT_EQ(records.stages[3].bestTimes, 7);
    EXPECT_EQ(records.stages[1].timedLevels, 0);
    EXPECT_EQ(records.total.stars, 5);
    EXPECT_EQ(records.total.perfect, 2);
    EXPECT_EQ(records.total.bestTimes, 62 + 3599 + 7);
    EXPECT_EQ(records.notCleared(), 95);
    EXPECT_FALSE(records.allCleared());
    // A stage that does not exist gives empty sums.
    EXPECT_EQ(stageRecords(6).stars, 0);
}

TEST_F(Records, OnlyTheClearOfTheLastOpenLevelCompletesTheGame) {
    progress(100, 0);
    // Id 77 is 3 * 20 + 17, level 4-17. The stored false overrides the default true and leaves it
    // the one open level.
    mgr_settings.set("_77", Json(false));
    using Facts = MgrGame::ClearFacts;
    EXPECT_FALSE(mgr_game.recordClear(1, 1, Facts{.seconds = 5, .drags = 1})->completesGame) << "a repeat clear";
    const auto last = mgr_game.recordClear(4, 17, Facts{.seconds = 5, .drags = 3});
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->completesGame);
    EXPECT_TRUE(gameRecords().allCleared());
    // Every level was cleared before this call, so even a faster time completes nothing.
    EXPECT_FALSE(mgr_game.recordClear(4, 17, Facts{.seconds = 4, .drags = 3})->completesGame) << "it happens once";
}

TEST_F(Records, NextLeadsOnInOrderAndAfterTheLastLevelToWhatIsLeft) {
    struct Case {
        const char* name;
        int clearedUpTo;  // levels 1..N cleared
        int perfectUpTo;  // levels 1..N perfect
        LevelRef from;
        LevelRef next;
    };
    // Only 5-20 looks for gaps, first for a level not cleared, then for one not perfect. With 57
    // cleared the first gap is id 58, 2 * 20 + 18, so 3-18; with 23 perfect it is id 24, so 2-4.
    // From other levels the next in order is taken even if it is already perfect.
    const std::vector<Case> cases{
        {"within a stage", 0, 0, {2, 7}, {2, 8}},
        {"into the next stage", 0, 0, {1, 20}, {2, 1}},
        {"last level, levels still to clear", 57, 0, {5, 20}, {3, 18}},
        {"last level, all cleared, not all perfect", 100, 23, {5, 20}, {2, 4}},
        {"last level, all perfect", 100, 100, {5, 20}, {1, 1}},
        {"all perfect, in order elsewhere", 100, 100, {4, 20}, {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress(c.clearedUpTo, c.perfectUpTo);
        const LevelRef next = nextLevelAfter(c.from.stage, c.from.level);
        EXPECT_EQ(next.stage, c.next.stage);
        EXPECT_EQ(next.level, c.next.level);
    }
    progress(0, 0);
    EXPECT_EQ(firstLevelNotCleared(), (LevelRef{1, 1}));
    // Id 100 is cleared but not perfect, so only the second search finds a level.
    progress(100, 99);
    EXPECT_FALSE(firstLevelNotCleared());
    EXPECT_EQ(firstLevelNotPerfect(), (LevelRef{5, 20}));
}

}  // namespace
}  // namespace sluice

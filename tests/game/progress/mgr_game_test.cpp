#include "game/progress/mgr_game.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/core_test_env.h"

namespace sluice {
namespace {

using sluice::testing::CoreEnv;

class Progress : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        mgr_settings.init();
        mgr_game.init();
    }
};

TEST(LevelIds, StageAndLevelMakeTheId) {
    struct Case {
        int stage;
        int level;
        std::optional<int> id;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 1}, {2, 17, 37}, {5, 20, 100}, {0, 1, std::nullopt},
                                           {6, 1, std::nullopt}, {1, 0, std::nullopt}, {1, 21, std::nullopt}}) {
        EXPECT_EQ(mgr_game.getLevelID(c.stage, c.level), c.id) << c.stage << "-" << c.level;
    }
    struct TextCase {
        const char* stage;
        std::optional<int> id;
    };
    for (const TextCase& c : std::vector<TextCase>{{"5", 100}, {"2", 40}, {"5.0", 100}, {"2.5", std::nullopt},
                                                   {"", std::nullopt}, {"x", std::nullopt}, {" 2", std::nullopt},
                                                   {"6", std::nullopt}, {"nan", std::nullopt}}) {
        EXPECT_EQ(mgr_game.getLevelID(c.stage, 20), c.id) << "'" << c.stage << "'";
    }
    EXPECT_EQ(MgrGame::clearKey(37), "_37");
    EXPECT_EQ(MgrGame::recordKey(37), "37_rec");
}

TEST_F(Progress, FreshInstallHasNoStarsUnlessTheDefaultsGiveThem) {
    EXPECT_EQ(mgr_game.getStarsCount(), 0);
    for (int stage = 1; stage <= 5; ++stage) EXPECT_EQ(mgr_game.getStageStarsCount(stage), 0);
    EXPECT_FALSE(mgr_game.isClear(1, 1));
    EXPECT_EQ(mgr_game.getLastStagePage(), 1);

    writeRes("dat/defsettings.jsn", R"({"_3": true, "_45": 1, "_46": false})");
    mgr_settings.init();
    EXPECT_TRUE(mgr_game.isClear(1, 3));
    EXPECT_TRUE(mgr_game.isClear(3, 5));
    EXPECT_FALSE(mgr_game.isClear(3, 6));
    EXPECT_EQ(mgr_game.getStarsCount(), 2);
}

TEST_F(Progress, AClearCountsOnceForItsStageAndTheGame) {
    mgr_game.setClear(1, 4);
    ASSERT_EQ(mgr_game.getStageStarsCount(2), 0);
    EXPECT_TRUE(mgr_game.setClear(2, 17));
    EXPECT_EQ(mgr_settings.settings()["_37"], Json(true));
    EXPECT_TRUE(mgr_game.isClear(2, 17));
    EXPECT_EQ(mgr_game.getStageStarsCount(2), 1);
    EXPECT_EQ(mgr_game.getStarsCount(), 2);
    mgr_game.setClear(2, 17);
    EXPECT_EQ(mgr_game.getStageStarsCount(2), 1);
    EXPECT_EQ(mgr_game.getStarsCount(), 2);

    // Levels that do not exist store nothing and count for nothing.
    const Json before = mgr_settings.settings();
    EXPECT_FALSE(mgr_game.setClear(6, 1));
    EXPECT_FALSE(mgr_game.setClear(1, 21));
    EXPECT_EQ(mgr_settings.settings(), before);
    EXPECT_EQ(mgr_game.getStageStarsCount(0), 0);

    for (int level = 1; level <= 20; ++level) mgr_game.setClear(5, level);
    EXPECT_EQ(mgr_game.getStageStarsCount(5), 20);
    EXPECT_EQ(mgr_game.getStarsCount(), 22);
}

TEST_F(Progress, AnyFlagButFalseCountsAsCleared) {
    struct Case {
        Json value;
        bool clear;
    };
    for (const Case& c : std::vector<Case>{{true, true}, {0, true}, {"", true}, {"false", true}, {false, false}}) {
        mgr_settings.set("_7", c.value);
        EXPECT_EQ(mgr_game.isClear(1, 7), c.clear) << c.value.dump();
    }
    mgr_settings.set("_7", std::nullopt);
    EXPECT_FALSE(mgr_game.isClear(1, 7));
}

TEST_F(Progress, BestTimeKeepsTheFastestClear) {
    EXPECT_FALSE(mgr_game.getBestTime(2, 17));
    auto record = mgr_game.recordTime(2, 17, 25);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->previous);
    EXPECT_TRUE(record->isNewRecord);
    EXPECT_EQ(mgr_settings.settings()["37_rec"], Json(25));

    record = mgr_game.recordTime(2, 17, 25);  // equal: no record
    EXPECT_EQ(record->previous, 25);
    EXPECT_FALSE(record->isNewRecord);
    record = mgr_game.recordTime(2, 17, 40);
    EXPECT_FALSE(record->isNewRecord);
    EXPECT_EQ(mgr_game.getBestTime(2, 17), 25);
    record = mgr_game.recordTime(2, 17, 24);
    EXPECT_EQ(record->previous, 25);
    EXPECT_TRUE(record->isNewRecord);
    EXPECT_EQ(mgr_game.getBestTime(2, 17), 24);

    mgr_settings.set("37_rec", "30");  // a record stored as text is compared as a number
    record = mgr_game.recordTime(2, 17, 9);
    EXPECT_EQ(record->previous, 30);
    EXPECT_TRUE(record->isNewRecord);
    EXPECT_EQ(mgr_settings.settings()["37_rec"], Json(9));

    mgr_settings.set("37_rec", "soon");  // unreadable: as if there were none
    record = mgr_game.recordTime(2, 17, 75);
    EXPECT_FALSE(record->previous);
    EXPECT_EQ(mgr_game.getBestTime(2, 17), 60);  // clear times are capped at the time limit

    EXPECT_FALSE(mgr_game.recordTime(0, 1, 5));
}

TEST_F(Progress, LastStagePageIsAStageOrTheFirst) {
    EXPECT_TRUE(mgr_game.setLastStagePage(3));
    EXPECT_EQ(mgr_game.getLastStagePage(), 3);
    EXPECT_FALSE(mgr_game.setLastStagePage(6));
    EXPECT_EQ(mgr_game.getLastStagePage(), 3);
    for (const Json& stored : {Json("4"), Json(2.5), Json(9), Json(true)}) {
        mgr_settings.set(MgrGame::LAST_STAGE_PAGE, stored);
        EXPECT_EQ(mgr_game.getLastStagePage(), stored == Json("4") ? 4 : 1) << stored.dump();
    }
}

TEST_F(Progress, ProgressSurvivesARestart) {
    mgr_game.setClear(2, 17);
    mgr_game.setClear(5, 20);
    mgr_game.recordTime(2, 17, 12);
    mgr_game.setLastStagePage(5);
    // Scrambled on disk, as the shipped configuration saves it.
    ASSERT_EQ(readDoc("settings.jsn").rfind("nz", 0), 0u);

    // A new process: nothing in memory, a new platform over the same folders.
    startNewProcess();
    quietConfig();
    mgr_settings.init();
    mgr_game.init();
    EXPECT_TRUE(mgr_game.isClear(2, 17));
    EXPECT_TRUE(mgr_game.isClear(5, 20));
    EXPECT_EQ(mgr_game.getStarsCount(), 2);
    EXPECT_EQ(mgr_game.getBestTime(2, 17), 12);
    EXPECT_EQ(mgr_game.getLastStagePage(), 5);
}

}  // namespace
}  // namespace sluice

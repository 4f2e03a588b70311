#include "game/progress/mgr_game.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/data_file.h"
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

// Two copies of the game on one documents folder: the other copy's save is played by writing
// the file. What only grows is never lost, whichever copy saves last: a clear or perfect flag
// either copy has, the smaller best time and the smaller fewest drags. Of other keys that both
// copies changed, this copy's change wins.
TEST_F(Progress, ASaveKeepsProgressAnotherCopyMadeWhateverThisCopyHolds) {
    mgr_settings.set("_1", true);
    mgr_settings.set("1_rec", 30);
    mgr_settings.set("2_rec", 10);
    mgr_settings.set("3_drags", 9);
    mgr_settings.set("4_perfect", true);
    mgr_settings.set("_6", false);
    // The other copy loaded before any of that, then cleared other levels and saved.
    writeDoc("settings.jsn", R"({"_2": true, "1_rec": 20, "2_rec": 15, "3_drags": 5, "5_perfect": true,
                                 "4_perfect": false, "last_stage_page": 4, "_6": true, "_7": true, "7_rec": "12"})");
    ASSERT_TRUE(mgr_game.setLastStagePage(2));
    ASSERT_TRUE(mgr_game.setClear(1, 8));

    struct Case {
        const char* key;
        Json value;
    };
    const Json onDisk = readDataFile(docPath("settings.jsn"), [](std::string_view, std::string_view) {}).value_or(Json());
    for (const Case& c : std::vector<Case>{{"_1", true}, {"_2", true}, {"_8", true}, {"1_rec", 20}, {"2_rec", 10},
                                           {"3_drags", 5}, {"4_perfect", true}, {"5_perfect", true},
                                           {"last_stage_page", 2}, {"_6", true}, {"_7", true}, {"7_rec", "12"}}) {
        EXPECT_EQ(onDisk.value(c.key, Json()), c.value) << c.key << " in " << onDisk.dump();
        EXPECT_EQ(mgr_settings.get(c.key), c.value) << c.key << ": this copy holds the merged progress";
    }
    EXPECT_EQ(mgr_game.getStarsCount(), 5);
    EXPECT_EQ(mgr_game.getBestTime(1, 1), 20);

    // Its own later changes are its own: nothing another copy saved stands in their way.
    mgr_settings.set("_6", false);
    EXPECT_FALSE(mgr_game.isClear(1, 6));
}

// Keys that only look like progress keys are left to the usual rule.
TEST(ProgressMerge, OnlyTheGamesProgressKeysMerge) {
    const Json yes(true), no(false), small(3), big(8);
    struct Case {
        const char* key;
        const Json* mine;
        const Json* theirs;
        std::optional<Json> merged;
    };
    for (const Case& c : std::vector<Case>{
             {"_9", &no, &yes, yes},        {"_9", nullptr, &yes, yes},  {"_9", &yes, nullptr, yes},
             {"_9", &no, nullptr, std::nullopt}, {"9_perfect", nullptr, &yes, yes},
             {"9_rec", &big, &small, small}, {"9_rec", nullptr, &small, small}, {"9_drags", &small, &big, small},
             {"9_rec", &yes, &big, big},    {"_09", &no, &yes, std::nullopt}, {"_0", &no, &yes, std::nullopt},
             {"_101", &no, &yes, std::nullopt}, {"x_rec", &big, &small, std::nullopt},
             {"9_recs", &big, &small, std::nullopt}, {"Settings.Music", &big, &small, std::nullopt}}) {
        EXPECT_EQ(MgrGame::mergeProgress(c.key, c.mine, c.theirs), c.merged)
            << c.key << " " << (c.mine ? c.mine->dump() : "-") << " " << (c.theirs ? c.theirs->dump() : "-");
    }
}

}  // namespace
}  // namespace sluice

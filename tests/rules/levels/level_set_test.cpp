/*
 * Builds a folder with one level file for each outcome and checks the report that checkLevelSet
 * gives on it. The report has one entry for each of the 100 level ids, so entry i belongs to level
 * i + 1 and files that do not exist show up as missing. Each entry combines the state of the file,
 * the solver's result and the bricks that can never move.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/data_file.h"
#include "rules/board/grid_text.h"
#include "rules/levels/generator.h"
#include "rules/levels/level_file.h"
#include "rules/levels/level_set.h"
#include "support/scratch_folder.h"

namespace sluice::game {
namespace {

TEST(LevelSet, ReadsPlainAndScrambledFilesAndTellsWhatIsWrong) {
    const sluice::testing::ScratchFolder scratch("levelset");
    const std::filesystem::path& dir = scratch.path();
    std::ofstream(dir / "1.jsn", std::ios::binary) << wrapDataFile(levelFileText(tutorialLevel()));
    // An open column joins the two doors, so the water runs before any drag.
    ASSERT_TRUE(writeLevelFile(dir / "2.jsn", testing::gridFromRows({"#D#", "#.#", "#D#"})));
    std::ofstream(dir / "3.jsn") << "{ not json";
    std::filesystem::create_directories(dir / "4.jsn");  // a folder is no level file
    // Solvable, but brick 2 never moves.
    ASSERT_TRUE(writeLevelFile(dir / "5.jsn", testing::gridFromRows({"####D#", "####.#", "#2#.1#", "####.#", "####D#"})));

    // One worker and four must give the same entries in the same order.
    for (const unsigned jobs : {1u, 4u}) {
        const auto checks = checkLevelSet(dir, {}, jobs);
        ASSERT_EQ(checks.size(), 100u);
        EXPECT_TRUE(checks[0].ok());
        EXPECT_EQ(checks[0].result.drags, 1);
        EXPECT_EQ(checks[1].file, LevelCheck::File::Read);
        EXPECT_EQ(checks[1].result.status, LevelStatus::JoinedAtStart);
        EXPECT_FALSE(checks[1].ok());
        EXPECT_EQ(checks[2].file, LevelCheck::File::Unreadable);
        EXPECT_EQ(checks[0].defect(), "");
        EXPECT_EQ(checks[1].defect(), "joined-at-start");
        EXPECT_EQ(checks[2].defect(), "unreadable");
        EXPECT_EQ(checks[3].file, LevelCheck::File::Missing);
        EXPECT_EQ(checks[3].defect(), "missing");
        // A solution alone is not enough: the level is solved, yet the stuck brick makes it fail,
        // and the defect text names its code.
        EXPECT_EQ(checks[4].result.status, LevelStatus::Solved);
        EXPECT_EQ(checks[4].immovable, std::vector<int>{2});
        EXPECT_FALSE(checks[4].ok());
        EXPECT_EQ(checks[4].defect(), "immovable:2");
        EXPECT_EQ(checks[99].file, LevelCheck::File::Missing);
        EXPECT_EQ(checks[99].id, 100);
    }
}

}  // namespace
}  // namespace sluice::game

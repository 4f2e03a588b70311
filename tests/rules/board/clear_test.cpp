#include <gtest/gtest.h>

#include "rules/board/clear.h"
#include "rules/board/grid_text.h"

namespace sluice::game {
namespace {

using testing::gridFromRows;
using Water = std::vector<GridPos>;

TEST(Clear, AColumnOfPathFillsFromTheBottomUpThenTheDoors) {
    const Grid g = gridFromRows({"#D#", "#.#", "#.#", "#.#", "#D#"});
    const ClearResult r = checkClear(g);
    EXPECT_TRUE(r.cleared);
    EXPECT_EQ(r.water, (Water{{2, 4}, {2, 3}, {2, 2}, {2, 5}, {2, 1}}));
    EXPECT_TRUE(isCleared(g, g.topDoor(), g.bottomDoor()));
}

TEST(Clear, TheFloodIsDepthFirstUpRightDownLeftAndCoversEverything) {
    // The water meets the top door early, but still fills the side branches; the cell behind
    // the brick stays dry.
    const Grid g = gridFromRows({
        "##D###",
        "#....#",
        "#1#..#",
        "#.1..#",
        "###D##",
    });
    const ClearResult r = checkClear(g);
    ASSERT_TRUE(r.cleared);
    const Water expected{{4, 4}, {4, 3}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {3, 2}, {2, 2}, {4, 5}, {3, 1}};
    EXPECT_EQ(r.water, expected);
}

TEST(Clear, BricksAndCornerContactsCutTheWater) {
    const Grid blocked = gridFromRows({"#D#", "#.#", "#1#", "#.#", "#D#"});
    EXPECT_FALSE(checkClear(blocked).cleared);
    EXPECT_TRUE(checkClear(blocked).water.empty());

    const Grid corner = gridFromRows({"##D#", "##.#", "#.##", "#D##"});
    EXPECT_FALSE(checkClear(corner).cleared);
}

TEST(Clear, DoorsSideBySideJoinWithoutPath) {
    // Two rows: the top door right above the bottom door.
    const Grid g = gridFromRows({"#D#", "#D#"});
    const ClearResult r = checkClear(g);
    EXPECT_TRUE(r.cleared);
    EXPECT_EQ(r.water, (Water{{2, 2}, {2, 1}}));
}

TEST(Clear, NothingClearsWithoutBothDoors) {
    const Grid g = gridFromRows({"#D#", "#.#", "#.#"});
    EXPECT_FALSE(checkClear(g).cleared);
    EXPECT_FALSE(checkClear(g, GridPos{2, 1}, std::nullopt).cleared);
    EXPECT_FALSE(isCleared(g, std::nullopt, GridPos{2, 3}));
    // Given the doors the board recorded, the test runs on them.
    EXPECT_TRUE(checkClear(g, GridPos{2, 1}, GridPos{2, 3}).cleared);
}

TEST(Clear, WaterNeverRunsThroughCellsBeyondTheUsedSize) {
    // The only joining path runs through column 4.
    Grid g = gridFromRows({"#D...", "#1#.#", "#1#.#", "#D..."});
    EXPECT_TRUE(checkClear(g).cleared);
    g.setWidth(3);  // column 4 keeps its codes but is no longer shown
    EXPECT_FALSE(checkClear(g).cleared);
}

}  // namespace
}  // namespace sluice::game

/*
 * Pins how map codes are classified and how a grid stores them, using plain values with no shared
 * fixture. Codes are optional ints, so the predicates are also run on an absent code. The grid
 * tests set cells by hand or build boards from drawn rows. They show that the used size is kept
 * apart from the stored codes: changing it moves the bottom door row and limits the door search,
 * but the codes stay in place.
 */
#include <gtest/gtest.h>

#include "rules/board/codes.h"
#include "rules/board/grid.h"
#include "rules/board/grid_text.h"

namespace sluice::game {
namespace {

// path is wider than realPath: bricks and 500 set path alone, and in this table only 1000 sets
// both.
struct CodeCase {
    MapCode code;
    bool wall, brick, realPath, path;
};

TEST(MapCodes, EachTestFollowsItsTable) {
    const CodeCase cases[] = {
        {std::nullopt, false, false, false, false},
        {0, false, false, false, false},
        {-1, true, false, false, false},
        {-29, true, false, false, false},
        {-400, true, false, false, false},
        {1, false, true, false, true},
        {15, false, true, false, true},
        {50, false, true, false, true},   // beyond the editor's 15, still a brick
        {99, false, true, false, true},
        {100, false, false, false, false},  // the door shows no floor
        {500, false, false, false, true},   // floor tile, but blocks
        {1000, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code ? std::to_string(*c.code) : "absent");
        EXPECT_EQ(isWall(c.code), c.wall);
        EXPECT_EQ(isBrick(c.code), c.brick);
        EXPECT_EQ(isRealPath(c.code), c.realPath);
        EXPECT_EQ(isPath(c.code), c.path);
    }
    EXPECT_TRUE(isSameBrick(3, 3));
    EXPECT_FALSE(isSameBrick(3, 4));
    EXPECT_FALSE(isSameBrick(3, std::nullopt));
}

TEST(Grid, SizeIsCappedAboveButNotBelow) {
    Grid g;
    EXPECT_EQ(g.width(), 0);
    EXPECT_EQ(g.height(), 0);
    g.setWidth(12);
    g.setHeight(15);
    EXPECT_EQ(g.width(), 8);
    EXPECT_EQ(g.height(), 10);
    g.setWidth(-1);
    g.setHeight(0);
    EXPECT_EQ(g.width(), -1);
    EXPECT_EQ(g.height(), 0);
    EXPECT_FALSE(g.inUsedArea(1, 1));
}

TEST(Grid, CodesLiveOnlyOnTheGrid) {
    Grid g;
    EXPECT_EQ(g.get(1, 1), std::nullopt);  // never set
    g.set(9, 1, 1000);
    g.set(0, 1, 1000);
    g.set(1, 11, 1000);
    EXPECT_EQ(g.get(9, 1), std::nullopt);
    EXPECT_EQ(g.get(0, 5), std::nullopt);
    EXPECT_EQ(g.get(1, 11), std::nullopt);
    g.set(8, 10, 1000);
    EXPECT_EQ(g.get(8, 10), 1000);
    g.set(8, 10, std::nullopt);  // an absent code changes nothing
    EXPECT_EQ(g.get(8, 10), 1000);
    // Equality also shows that the ignored writes left nothing behind: a grid given only the code
    // at (8,10) compares equal.
    EXPECT_EQ(g, [] {
        Grid other;
        other.set(8, 10, 1000);
        return other;
    }());
}

TEST(Grid, DoorsCountInTheTopRowAndTheLastUsedRow) {
    Grid g = testing::gridFromRows({"#D#", "#.#", "#.#", "#.#", "#D#"});
    EXPECT_TRUE(g.isTopDoor(2, 1));
    EXPECT_FALSE(g.isBottomDoor(2, 1));
    EXPECT_TRUE(g.isBottomDoor(2, 5));
    EXPECT_EQ(g.topDoor(), (GridPos{2, 1}));
    EXPECT_EQ(g.bottomDoor(), (GridPos{2, 5}));

    // Row 5 stops being the last used row and row 6 holds no codes, so no bottom door is left.
    g.setHeight(6);  // the old bottom door is now an inner cell holding 100
    EXPECT_FALSE(g.isBottomDoor(2, 5));
    EXPECT_FALSE(g.isTopDoor(2, 5));
    EXPECT_EQ(g.bottomDoor(), std::nullopt);
}

TEST(Grid, TheRecordedDoorIsTheRightmostShownOne) {
    Grid g = testing::gridFromRows({"DD#D", "....", "D..D"});
    EXPECT_EQ(g.topDoor(), (GridPos{4, 1}));
    EXPECT_EQ(g.bottomDoor(), (GridPos{4, 3}));
    g.set(6, 1, RulesConstant::MAP_ITEM_DOOR);  // beyond the used width: never drawn, never a door
    // isTopDoor goes by row and code, while topDoor also stops at the used width of 4.
    EXPECT_TRUE(g.isTopDoor(6, 1));
    EXPECT_EQ(g.topDoor(), (GridPos{4, 1}));
}

TEST(Grid, BricksAreListedInGridOrder) {
    const Grid g = testing::gridFromRows({"2.1", "1.2", "..3"});
    // The order runs down each column before moving right, so (1,2) precedes (3,1). brickCodes
    // lists a code where it first appears: 2 at (1,1) comes first.
    EXPECT_EQ(g.cellsOf(1), (std::vector<GridPos>{{1, 2}, {3, 1}}));
    EXPECT_EQ(g.cellsOf(2), (std::vector<GridPos>{{1, 1}, {3, 2}}));
    EXPECT_EQ(g.brickCodes(), (std::vector<int>{2, 1, 3}));
}

}  // namespace
}  // namespace sluice::game

#include <gtest/gtest.h>

#include "rules/board/grid_text.h"
#include "rules/board/walls.h"

namespace sluice::game {
namespace {

using testing::gridFromRows;

// The picture of the wall in the middle of a 3 by 3 neighbourhood.
int middleWall(std::string_view top, std::string_view middle, std::string_view bottom) {
    return wallCodeFor(gridFromRows({top, middle, bottom}), 2, 2);
}

TEST(Walls, EveryNeighbourhoodHasItsPicture) {
    struct Case {
        std::string_view top, middle, bottom;
        int code;
    };
    const Case cases[] = {
        {"...", ".#.", "...", -29},  // wall_single
        {"###", ".#.", "...", -13},  // end caps, named by the solid side
        {"...", "##.", "...", -14},
        {"...", ".##", "...", -15},
        {"...", ".#.", "###", -16},
        {"###", "##.", "#..", -9},  // inner corners, whatever the far diagonal
        {".##", "##.", "#..", -9},
        {"###", ".##", "..#", -10},
        {"..#", ".##", "###", -11},
        {"#..", "##.", "###", -12},
        {"#.#", "###", "#.#", -17},  // thin walls
        {"###", ".#.", "###", -18},
        {"###", "###", "#.#", -1},  // straight edges
        {"###", "###", "#..", -1},  // a diagonal on the open side changes nothing
        {".##", "###", "#.#", -25},
        {"##.", "###", "#.#", -25},
        {"#.#", "###", "###", -2},
        {"#.#", "###", ".##", -26},
        {"###", "##.", "###", -3},
        {".##", "##.", "###", -27},
        {"###", "##.", ".##", -27},
        {"###", ".##", "###", -4},
        {"##.", ".##", "###", -28},
        {"###", "###", "###", -19},  // solid fill
        {"###", "###", "##.", -5},   // outer corners
        {"###", "###", ".##", -6},
        {".##", "###", "###", -7},
        {"##.", "###", "###", -8},
        {"###", "###", ".#.", -21},  // junctions
        {".#.", "###", "###", -22},
        {"##.", "###", "##.", -23},
        {".##", "###", ".##", -24},
        {".##", "###", "##.", -20},  // crosses
        {".#.", "###", "##.", -20},
        {".#.", "###", ".#.", -20},
        {"#D#", "_#1", "###", -16},  // doors, empty cells and bricks are open too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + "/" + std::string(c.middle) + "/" + std::string(c.bottom));
        EXPECT_EQ(middleWall(c.top, c.middle, c.bottom), c.code);
    }
}

TEST(Walls, ARingAroundABoardGetsCornersAndEdges) {
    Grid g = gridFromRows({"##D##", "#...#", "#...#", "#...#", "#####"});
    g.set(6, 3, RulesConstant::MAP_ITEM_PATH);  // beyond the used width: solid all the same
    const int expected[5][5] = {
        {-5, -9, 0, -10, -6},  // the cells beside the door are inner corners
        {-3, 0, 0, 0, -4},
        {-3, 0, 0, 0, -4},
        {-3, 0, 0, 0, -4},
        {-8, -2, -2, -2, -7},
    };
    for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= 5; ++x) {
            if (expected[y - 1][x - 1] == 0) continue;
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(wallCodeFor(g, x, y), expected[y - 1][x - 1]);
        }
    }
}

TEST(Walls, CodesNameTheirPictures) {
    EXPECT_EQ(RulesConstant::MAP_WALL.front(), RulesConstant::MAP_ITEM_WALL);
    EXPECT_EQ(RulesConstant::MAP_WALL.back(), -29);
    EXPECT_EQ(RulesConstant::MAP_WALL_PIC[0], "wall_top");
    EXPECT_EQ(RulesConstant::MAP_WALL_PIC[18], "wall_cd_right");
    EXPECT_EQ(RulesConstant::MAP_WALL_PIC[24], "wall_top_c_r");
    EXPECT_EQ(RulesConstant::MAP_WALL_PIC[28], "wall_single");
}

}  // namespace
}  // namespace sluice::game

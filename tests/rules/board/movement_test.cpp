#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "rules/board/grid_text.h"
#include "rules/board/movement.h"

namespace sluice::game {
namespace {

using testing::gridFromRows;

// The centres of the brick's cells, each moved by (dx, dy) pixels: a dragged brick's copies.
std::vector<PixelPos> copiesOf(const Grid& g, int code, double dx = 0, double dy = 0) {
    std::vector<PixelPos> centres;
    for (const GridPos& c : g.cellsOf(code)) {
        const PixelPos p = getDisplayPosition(c.x, c.y);
        centres.push_back({p.x + dx, p.y + dy});
    }
    return centres;
}

// The board as it stands while brick code is dragged: open path in the brick's own cells.
Grid lifted(Grid g, int code) {
    for (const GridPos& c : g.cellsOf(code)) g.set(c.x, c.y, RulesConstant::MAP_ITEM_PATH);
    return g;
}

MoveRange rangeOf(const Grid& g, int code, double dx = 0, double dy = 0) {
    return getBrickMoveRange(lifted(g, code), copiesOf(g, code, dx, dy));
}

TEST(Movement, BoardPointsMapToCellsAndBack) {
    EXPECT_EQ(getMappedPosition2(0, 0), (GridPos{1, 1}));
    EXPECT_EQ(getMappedPosition2(79, 80), (GridPos{1, 2}));
    EXPECT_EQ(getMappedPosition2(-1, 0), (GridPos{0, 1}));
    EXPECT_EQ(getMappedPosition2(-80, -81), (GridPos{0, -1}));
    EXPECT_EQ(getMappedPosition2(79.5, 639.9), (GridPos{1, 8}));
    EXPECT_EQ(getMappedPosition2(700, 900), (GridPos{9, 12}));  // no bounds
    EXPECT_EQ(getDisplayPosition(1, 1), (PixelPos{40, 40}));
    EXPECT_EQ(getDisplayPosition(3, 2), (PixelPos{200, 120}));
}

TEST(Movement, ABrickMayMoveUpToTheNextObstacle) {
    const Grid g = gridFromRows({
        "######",
        "#1..##",
        "#.####",
        "#.####",
        "######",
    });
    const MoveRange r = rangeOf(g, 1);
    EXPECT_EQ(r.right, 160);  // two open cells, then a wall
    EXPECT_EQ(r.down, 160);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

TEST(Movement, NoBrickMovesAcrossOrIntoTheEdgeOfTheUsedArea) {
    // Column 1 and row 1 are open path: the brick stands on the edge there.
    const Grid edge = gridFromRows({"1..#", "...#", "####"});
    EXPECT_EQ(rangeOf(edge, 1).left, 0);
    EXPECT_EQ(rangeOf(edge, 1).top, 0);
    EXPECT_EQ(rangeOf(edge, 1).right, 160);

    // A corridor that runs to the last used column with no wall: the brick may not enter it,
    // even though cells beyond the used width are open path.
    Grid corridor = gridFromRows({"#####", "#1...", "#####"});
    corridor.set(6, 2, RulesConstant::MAP_ITEM_PATH);
    corridor.set(6, 3, RulesConstant::MAP_ITEM_WALL);
    EXPECT_EQ(rangeOf(corridor, 1).right, 0);
    corridor.set(5, 2, RulesConstant::MAP_ITEM_WALL);
    EXPECT_EQ(rangeOf(corridor, 1).right, 160);
}

TEST(Movement, AUsedSizeFarBelowZeroLetsNoBrickMoveOnwards) {
    // A level file may give any int as its width or height; the range must not overflow.
    Grid g = gridFromRows({"1..", "..."});
    g.setWidth(std::numeric_limits<int>::min());
    g.setHeight(std::numeric_limits<int>::min());
    const MoveRange r = rangeOf(g, 1);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.down, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

TEST(Movement, EveryCellOfABrickIsStoppedByWhatLiesAheadOfIt) {
    // Brick 1 is an L; brick 2 is split in two cells that move together.
    const Grid g = gridFromRows({
        "#######",
        "#1....#",
        "#11.#.#",
        "#.....#",
        "#2.2..#",
        "#...#.#",
        "#######",
    });
    const MoveRange l = rangeOf(g, 1);
    EXPECT_EQ(l.right, 80);  // the lower row meets the wall after one cell
    EXPECT_EQ(l.down, 80);
    const MoveRange split = rangeOf(g, 2);
    EXPECT_EQ(split.right, 160);  // the right part is nearer the wall
    EXPECT_EQ(split.left, 0);     // the left part stands against it
    EXPECT_EQ(split.top, 80);     // the left part meets brick 1
    EXPECT_EQ(split.down, 80);
}

TEST(Movement, AStraddlingBrickIsStoppedByEitherRowOrColumn) {
    // Half-way down, the brick covers rows 2 and 3: row 3 has a wall after one cell.
    const Grid rows = gridFromRows({"######", "#1...#", "#..#.#", "######"});
    const MoveRange half = rangeOf(rows, 1, 0, 40);
    EXPECT_EQ(half.right, 80);
    EXPECT_EQ(half.down, 40);  // completes its partial cell, then meets the bottom wall
    EXPECT_EQ(half.top, 40);
    // Moved 20 pixels right it covers columns 2 and 3, and column 3 is walled below.
    const Grid columns = gridFromRows({"######", "#1...#", "#.#..#", "######"});
    const MoveRange aside = rangeOf(columns, 1, 20, 0);
    EXPECT_EQ(aside.right, 240 - 20);  // first completes the cell it entered
    EXPECT_EQ(aside.left, 20);
    EXPECT_EQ(aside.down, 0);
    EXPECT_EQ(rangeOf(columns, 1).down, 80);
}

TEST(Movement, CornerScansUseTheirOffsetsOnlyOnCellBorders) {
    const Grid g = gridFromRows({"#####", "#...#", "#...#", "#####"});
    // The top-right corner of cell (2,2) lies on the border of column 3: offset -1 steps back.
    EXPECT_EQ(getRangeFromPt(g, "right", 160, 80, -1, 0), 160);
    EXPECT_EQ(getRangeFromPt(g, "right", 160, 80, 0, 0), 80);
    // Inside a cell the offsets are ignored and the remainder to the next border counts.
    EXPECT_EQ(getRangeFromPt(g, "right", 150, 90, -1, -1), 10 + 160);
    EXPECT_EQ(getRangeFromPt(g, "up", 100, 170, 0, 0), 10 + 80);
    EXPECT_EQ(getRangeFromPt(g, "down", 100, 90, 0, -1), 70 + 80);
    EXPECT_EQ(getRangeFromPt(g, "left", 170, 100, 0, 0), 10 + 80);
    // Off the grid nothing is open: only the remainder counts. An unknown direction gives 0.
    EXPECT_EQ(getRangeFromPt(g, "left", -40, 100, 0, 0), 40);
    EXPECT_EQ(getRangeFromPt(g, "up", -40, 200, 0, 0), 40);
    EXPECT_EQ(getRangeFromPt(g, "up_left", 100, 100, 0, 0), 0);
}

TEST(Movement, GlideTakesThirtyPixelsAFrameWithinTheRange) {
    const MoveRange open{1000, 1000, 1000, 1000};
    std::vector<double> steps;
    for (double p = 40, next; (next = glideX(p, 120, open)) != p; p = next) steps.push_back(next - p);
    EXPECT_EQ(steps, (std::vector<double>{30, 30, 20}));
    EXPECT_EQ(glideY(120, 40, open), 90);
    EXPECT_EQ(glideY(50, 40, open), 40);

    const MoveRange tight{10, 0, 50, 25};
    EXPECT_EQ(glideX(40, 200, tight), 70);  // one step
    EXPECT_EQ(glideX(70, 200, {0, 0, 20, 0}), 90);   // limited by the right range
    EXPECT_EQ(glideX(40, -100, tight), 40);  // no room on the left
    EXPECT_EQ(glideY(40, 400, tight), 65);
    EXPECT_EQ(glideY(40, 0, tight), 30);
}

TEST(Movement, ACopyLandsInTheCellThatHoldsItsCentre) {
    struct Case {
        double d;
        int cell;
    };
    for (const Case c : {Case{-40, 3}, Case{39, 3}, Case{40, 4}, Case{119, 4}, Case{120, 5}, Case{-41, 2}}) {
        SCOPED_TRACE(c.d);
        const PixelPos centre = getDisplayPosition(3, 2);
        EXPECT_EQ(dropCell({centre.x + c.d, centre.y}), (GridPos{c.cell, 2}));
        EXPECT_EQ(dropCell({centre.y, centre.x + c.d}), (GridPos{2, c.cell}));
    }
}

// The glide of brick code's copies from where they stand (moved by dx, dy) towards the cell
// offset (cx, cy) cells away, carried to rest.
struct Settled {
    std::vector<GlidingCopy> copies;
    std::vector<PixelPos> path;
};
Settled settle(const Grid& g, int code, int cx, int cy, double dx = 0, double dy = 0) {
    Settled out;
    const auto home = copiesOf(g, code);
    const auto at = copiesOf(g, code, dx, dy);
    for (std::size_t i = 0; i < at.size(); ++i) out.copies.push_back({at[i], {home[i].x + cx * 80, home[i].y + cy * 80}, std::nullopt, std::nullopt});
    settleGlide(lifted(g, code), out.copies, &out.path);
    return out;
}

TEST(Movement, ASettledGlideRestsWhereTheFramesWouldAndKeepsItsTurns) {
    // Brick 1 at (2,2); a wall ahead on row 2 after two cells; below column 4 the way down,
    // open to the right only on row 4.
    const Grid g = gridFromRows({
        "########",
        "#1..#..#",
        "##..####",
        "##.....#",
        "########",
    });
    struct Case {
        const char* what;
        int cx, cy;
        double dx;
        PixelPos rest;
        std::vector<PixelPos> path;
    };
    const std::vector<Case> cases{
        {"straight on to the finger's cell", 2, 0, 0, {280, 120}, {{280, 120}}},
        {"stopped by the wall", 5, 0, 0, {280, 120}, {{280, 120}}},
        // Right first, as far as the wall; then down; then right again where down opened it.
        {"round the corner", 4, 2, 0, {440, 280}, {{280, 120}, {280, 280}, {440, 280}}},
        {"back to the start from half-way", 0, 0, 50, {120, 120}, {{120, 120}}},
        {"half-way on to the next cell", 1, 0, 50, {200, 120}, {{200, 120}}},
        {"no move at all", 0, 0, 0, {120, 120}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Settled s = settle(g, 1, c.cx, c.cy, c.dx);
        EXPECT_EQ(s.copies[0].at, c.rest);
        EXPECT_EQ(s.path, c.path);
        // Resting: one more frame changes nothing.
        std::vector<GlidingCopy> again = s.copies;
        EXPECT_FALSE(glideFrame(lifted(g, 1), again));
    }
}

TEST(Movement, SeparateCopiesSettleTogetherStoppedByEitherObstacle) {
    const Grid g = gridFromRows({
        "#######",
        "#1..#.#",
        "#######",
        "#1....#",
        "#######",
    });
    const Settled s = settle(g, 1, 4, 0);
    ASSERT_EQ(s.copies.size(), 2u);
    EXPECT_EQ(s.copies[0].at, (PixelPos{280, 120}));
    EXPECT_EQ(s.copies[1].at, (PixelPos{280, 280}));
}

}  // namespace
}  // namespace sluice::game

// The search's whole-cell moves against the board's pixel drag rules: on random boards and on
// every shipped level, in the start position and in positions a few drags on, each brick reaches
// the same cells by straight slides both ways (whether the search walks the slides or floods its
// masks), and the clear test agrees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "rules/board/clear.h"
#include "rules/board/movement.h"
#include "rules/levels/level_file.h"
#include "rules/levels/level_set.h"
#include "rules/levels/puzzle.h"

namespace sluice::game {
namespace {

// The anchors brick reaches from state by the board's pixel ranges alone: breadth first over
// aligned positions, each slide as many whole cells as the range allows.
std::vector<CellIndex> pixelReach(const Puzzle& puzzle, const PuzzleState& state, std::size_t brick) {
    Grid grid = puzzle.gridOf(state);
    const auto& shape = puzzle.bricks()[brick].shape;
    const GridPos start = cellOfIndex(state[brick]);
    for (const GridPos& o : shape) grid.set(start.x + o.x, start.y + o.y, RulesConstant::MAP_ITEM_PATH);
    std::vector<CellIndex> seen{state[brick]};
    std::vector<CellIndex> reached;
    for (std::size_t head = 0; head < seen.size(); ++head) {
        const GridPos a = cellOfIndex(seen[head]);
        std::vector<PixelPos> centres;
        for (const GridPos& o : shape) centres.push_back(getDisplayPosition(a.x + o.x, a.y + o.y));
        const MoveRange range = getBrickMoveRange(grid, centres);
        const struct {
            double pixels;
            int dx, dy;
        } ways[] = {{range.top, 0, -1}, {range.down, 0, 1}, {range.left, -1, 0}, {range.right, 1, 0}};
        for (const auto& way : ways) {
            EXPECT_EQ(std::fmod(way.pixels, RulesConstant::MAP_CELL_SIZE), 0) << "an aligned brick stops off a cell";
            const int cells = static_cast<int>(way.pixels) / RulesConstant::MAP_CELL_SIZE;
            for (int k = 1; k <= cells; ++k) {
                const CellIndex to = cellIndexOf({a.x + way.dx * k, a.y + way.dy * k});
                if (std::find(seen.begin(), seen.end(), to) != seen.end()) continue;
                seen.push_back(to);
                reached.push_back(to);
            }
        }
    }
    std::sort(reached.begin(), reached.end());
    return reached;
}

// Compares both ways for every brick in the start position and along a random walk of drags.
void expectAgreement(const Grid& level, std::mt19937& random, const std::string& name) {
    const Puzzle puzzle(level);
    PuzzleState state = puzzle.startState();
    for (int step = 0; step < 12; ++step) {
        EXPECT_EQ(puzzle.isSolved(state), isCleared(puzzle.gridOf(state), puzzle.topDoor(), puzzle.bottomDoor()))
            << name << " step " << step;
        std::vector<PuzzleState> nexts;
        for (std::size_t b = 0; b < puzzle.bricks().size(); ++b) {
            std::vector<CellIndex> cells = puzzle.reachableAnchors(state, b);
            for (const CellIndex to : cells) {
                nexts.push_back(state);
                nexts.back()[b] = to;
            }
            std::sort(cells.begin(), cells.end());
            ASSERT_EQ(cells, pixelReach(puzzle, state, b)) << name << " step " << step << " brick " << b;
            CellMask mask = 0;
            for (const CellIndex c : cells) mask |= cellBit(c);
            ASSERT_TRUE(puzzle.reachableCells(state, b) == mask) << name << " step " << step << " brick " << b;
        }
        if (nexts.empty()) return;
        state = nexts[std::uniform_int_distribution<std::size_t>(0, nexts.size() - 1)(random)];
    }
}

// A board of random codes over the whole grid (outside the used area too), doors now and then,
// and bricks grown cell by cell on open path, so some are bent, hollow or alike. Every other
// board is closed as a level is: walls round the used area and nothing outside it, so that no
// open path meets the edge of the scan (a search takes a quicker way on such boards).
Grid randomBoard(std::mt19937& random) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Grid g;
    g.setWidth(pick(1, Grid::COLUMNS));
    g.setHeight(pick(1, Grid::ROWS));
    for (int x = 1; x <= Grid::COLUMNS; ++x) {
        for (int y = 1; y <= Grid::ROWS; ++y) {
            const int roll = pick(0, 99);
            int code = RulesConstant::MAP_ITEM_PATH;
            if (roll < 12) code = -pick(1, 29);
            else if (roll < 16) code = RulesConstant::MAP_ITEM_NULL;
            else if (roll < 18) code = 500;
            g.set(x, y, code);
        }
    }
    if (pick(0, 1) > 0) {
        for (int x = 1; x <= Grid::COLUMNS; ++x) {
            for (int y = 1; y <= Grid::ROWS; ++y) {
                const bool rim = x == 1 || y == 1 || x == g.width() || y == g.height();
                if (!g.inUsedArea(x, y)) g.set(x, y, RulesConstant::MAP_ITEM_NULL);
                else if (rim) g.set(x, y, RulesConstant::MAP_ITEM_WALL);
            }
        }
    }
    if (pick(0, 3) > 0) g.set(pick(1, g.width()), 1, RulesConstant::MAP_ITEM_DOOR);
    if (pick(0, 3) > 0) g.set(pick(1, g.width()), g.height(), RulesConstant::MAP_ITEM_DOOR);
    const int bricks = pick(1, 7);
    for (int code = 1; code <= bricks; ++code) {
        GridPos at{pick(1, Grid::COLUMNS), pick(1, Grid::ROWS)};
        const int size = pick(1, 4);
        for (int n = 0; n < size; ++n) {
            if (g.get(at.x, at.y) == RulesConstant::MAP_ITEM_PATH) g.set(at.x, at.y, code);
            const int d = pick(0, 3);
            const GridPos next{at.x + (d == 0) - (d == 1), at.y + (d == 2) - (d == 3)};
            if (Grid::onGrid(next.x, next.y)) at = next;
        }
    }
    return g;
}

TEST(WholeCellMoves, AgreeWithThePixelRulesOnRandomBoards) {
    std::mt19937 random(20261225);
    for (int board = 0; board < 3000; ++board) {
        const Grid g = randomBoard(random);
        expectAgreement(g, random, "random board " + std::to_string(board));
        if (HasFatalFailure()) return;
    }
}

TEST(WholeCellMoves, AgreeWithThePixelRulesOnEveryShippedLevel) {
    std::mt19937 random(7);
    for (int id = 1; id <= levelSetSize(); ++id) {
        const auto level = readLevelFile(std::string(SLUICE_BUILD_RES) + "/dat/levels/" + std::to_string(id) + ".jsn");
        ASSERT_TRUE(level) << "level " << id;
        for (int walk = 0; walk < 5; ++walk) expectAgreement(*level, random, "level " + std::to_string(id));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace sluice::game

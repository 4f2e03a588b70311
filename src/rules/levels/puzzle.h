#pragma once
// A level as a search problem: the board without its bricks, the bricks as shapes, and states
// that place every brick on whole cells. A move is one drag: one brick taken to any position it
// reaches by straight slides while the others stand still, each slide as far as the board's
// movement range allows.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/board/clear.h"
#include "rules/board/grid.h"
#include "rules/board/movement.h"

namespace sluice::game {

// The cell index of an anchor, in grid order: (x - 1) * 10 + (y - 1).
using CellIndex = std::uint8_t;
// The anchor (first cell in grid order) of every brick, by brick number.
using PuzzleState = std::vector<CellIndex>;

constexpr CellIndex cellIndexOf(GridPos p) { return static_cast<CellIndex>((p.x - 1) * Grid::ROWS + (p.y - 1)); }
constexpr GridPos cellOfIndex(CellIndex i) { return {i / Grid::ROWS + 1, i % Grid::ROWS + 1}; }

struct PuzzleBrick {
    int code = 0;
    std::vector<GridPos> shape;  // offsets of its cells from the anchor, in grid order
    GridPos start;               // the anchor in the level as loaded
    int group = 0;               // bricks of one group have the same shape and look the same
};

class Puzzle {
public:
    explicit Puzzle(const Grid& level);

    const Grid& level() const { return level_; }
    // The level with open path in every brick cell.
    const Grid& floor() const { return floor_; }
    const std::vector<PuzzleBrick>& bricks() const { return bricks_; }
    std::optional<GridPos> topDoor() const { return topDoor_; }
    std::optional<GridPos> bottomDoor() const { return bottomDoor_; }

    // The bricks where the level puts them.
    PuzzleState startState() const;
    // Bricks that look the same are interchangeable: sorts the anchors within each group, so
    // that boards a player cannot tell apart are one state.
    void canonicalize(PuzzleState& state) const;
    // The level with the bricks placed as in state (brick n keeps its code).
    Grid gridOf(const PuzzleState& state) const;
    // The clear test on the board of state.
    bool isSolved(const PuzzleState& state) const;

    // Calls visit(next, solved) for every state one drag away from state, where next is
    // canonical and solved() runs the clear test on it. Several drags may lead to one next.
    template <class Visit>
    void forEachMove(const PuzzleState& state, Visit&& visit) const;

    // The brick that one drag moved between two canonical states a and b: its group and its
    // anchors before and after. Nothing when a and b are the same.
    struct Move {
        int group = 0;
        CellIndex from = 0;
        CellIndex to = 0;
    };
    std::optional<Move> moveBetween(const PuzzleState& a, const PuzzleState& b) const;
    // Applies move to state, whose bricks may be in any order: the brick of the move's group at
    // its from anchor goes to its to anchor. Returns that brick's number.
    std::size_t applyMove(PuzzleState& state, const Move& move) const;

    // The anchors of brick at each end of the straight slides that take it from its anchor in
    // state to target in one drag, starting with its anchor; empty when target is out of reach.
    std::vector<GridPos> slideWaypoints(const PuzzleState& state, std::size_t brick, GridPos target) const;

private:
    // The anchors brick reaches in one drag from anchor on grid (which holds every other brick
    // and open path under this one), the start excluded, each with the anchor it was reached
    // from by the fewest slides.
    struct Reach {
        std::array<CellIndex, Grid::COLUMNS * Grid::ROWS> order{};
        std::array<std::int16_t, Grid::COLUMNS * Grid::ROWS> from{};
        int count = 0;
    };
    void reachOf(const Grid& grid, std::size_t brick, CellIndex anchor, Reach& reach) const;
    void place(Grid& grid, std::size_t brick, CellIndex anchor, int code) const;

    Grid level_;
    Grid floor_;
    std::vector<PuzzleBrick> bricks_;
    std::vector<std::vector<std::size_t>> groups_;
    std::optional<GridPos> topDoor_;
    std::optional<GridPos> bottomDoor_;
};

template <class Visit>
void Puzzle::forEachMove(const PuzzleState& state, Visit&& visit) const {
    Grid grid = gridOf(state);
    Reach reach;
    PuzzleState next = state;
    for (std::size_t b = 0; b < bricks_.size(); ++b) {
        place(grid, b, state[b], RulesConstant::MAP_ITEM_PATH);
        reachOf(grid, b, state[b], reach);
        for (int i = 0; i < reach.count; ++i) {
            const CellIndex to = reach.order[i];
            next = state;
            next[b] = to;
            canonicalize(next);
            visit(static_cast<const PuzzleState&>(next), [&] {
                place(grid, b, to, bricks_[b].code);
                const bool solved = isCleared(grid, topDoor_, bottomDoor_);
                place(grid, b, to, RulesConstant::MAP_ITEM_PATH);
                return solved;
            });
        }
        place(grid, b, state[b], bricks_[b].code);
    }
}

}  // namespace sluice::game

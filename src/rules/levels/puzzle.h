#pragma once
// A level as a search problem: the board without its bricks, the bricks as shapes, and states
// that place every brick on whole cells. A move is one drag: one brick taken to any position it
// reaches by straight slides while the others stand still, each slide as far as the board's
// movement range allows. The search works on whole cells and cell masks; the board's drag works
// on pixels, and the two give the same slides.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/board/clear.h"
#include "rules/board/grid.h"
#include "rules/levels/cell_mask.h"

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
    // The anchors brick reaches in one drag from state, the start excluded, in the order a
    // breadth-first walk of straight slides meets them.
    std::vector<CellIndex> reachableAnchors(const PuzzleState& state, std::size_t brick) const;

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
    // The anchors brick reaches in one drag from anchor while the cells of others are taken, the
    // start excluded, each with the anchor it was reached from by the fewest slides. Each slide
    // goes as far as the board's range: the shortest run of free cells beyond a cell of the
    // brick, and none when such a run reaches the edge of the used area.
    struct Reach {
        std::array<CellIndex, GRID_CELLS> order{};
        std::array<std::int16_t, GRID_CELLS> from{};
        int count = 0;
    };
    void reachOf(CellMask others, std::size_t brick, CellIndex anchor, Reach& reach) const;
    // The cells of every brick as placed in state.
    CellMask occupied(const PuzzleState& state) const;
    // The clear test with the bricks on blocked.
    bool clearedWith(CellMask blocked) const;
    void place(Grid& grid, std::size_t brick, CellIndex anchor, int code) const;

    // A brick's cells for every anchor (none where the brick would leave the grid), and the
    // cells that lead it in each direction (whose neighbour that way is not its own).
    struct BrickCells {
        std::array<CellMask, GRID_CELLS> at{};
        std::array<std::array<CellMask, 4>, GRID_CELLS> leading{};
    };
    // One of the four slides in the board's direction order, with the change of cell index.
    struct Slide {
        int dx = 0;
        int dy = 0;
        int step = 0;
    };

    Grid level_;
    Grid floor_;
    std::vector<PuzzleBrick> bricks_;
    std::vector<std::vector<std::size_t>> groups_;
    std::optional<GridPos> topDoor_;
    std::optional<GridPos> bottomDoor_;
    std::vector<BrickCells> cells_;
    std::array<Slide, 4> slides_{};
    std::array<CellMask, 4> edge_{};  // cells whose next one each way is beyond the scanned area
    CellMask pathFloor_ = 0;  // open path of the floor, the bricks' own cells included
    CellMask water_ = 0;      // the part of it inside the used area, where water runs
    CellMask topDoorCell_ = 0;
    CellMask bottomDoorCell_ = 0;
};

template <class Visit>
void Puzzle::forEachMove(const PuzzleState& state, Visit&& visit) const {
    const CellMask all = occupied(state);
    Reach reach;
    PuzzleState next = state;
    for (std::size_t b = 0; b < bricks_.size(); ++b) {
        const CellMask others = all & ~cells_[b].at[state[b]];
        reachOf(others, b, state[b], reach);
        const bool grouped = groups_[bricks_[b].group].size() > 1;
        for (int i = 0; i < reach.count; ++i) {
            const CellIndex to = reach.order[i];
            if (grouped) {
                next = state;
                next[b] = to;
                canonicalize(next);
            } else {
                next[b] = to;
            }
            visit(static_cast<const PuzzleState&>(next), [&] { return clearedWith(others | cells_[b].at[to]); });
        }
        next = state;
    }
}

}  // namespace sluice::game

#pragma once
// A level as a search problem: the board without its bricks, the bricks as shapes, and states
// that place every brick on whole cells. A move is one drag: one brick taken to any position it
// reaches by straight slides while the others stand still, each slide as far as the board's
// movement range allows. The search works on whole cells and cell masks; the board's drag works
// on pixels, and the two give the same slides.

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "rules/board/grid.h"
#include "rules/levels/cell_mask.h"

namespace sluice::game {

// The cell index of an anchor, in grid order: (x - 1) * 10 + (y - 1).
using CellIndex = std::uint8_t;
// The anchor (first cell in grid order) of every brick, by brick number.
using PuzzleState = std::vector<CellIndex>;

constexpr CellIndex cellIndexOf(GridPos p) { return static_cast<CellIndex>((p.x - 1) * Grid::ROWS + (p.y - 1)); }
constexpr GridPos cellOfIndex(CellIndex i) { return {i / Grid::ROWS + 1, i % Grid::ROWS + 1}; }

// A state as one block of N anchors, brick n in byte n % 8 of word n / 8 and zeros after the last
// brick, so that a search copies, hashes and compares it as a few machine words, changes an
// anchor in a register, and keeps whole states in its table's slots.
template <std::size_t N>
struct PackedState {
    static_assert(N % 8 == 0);
    std::array<std::uint64_t, N / 8> words{};

    CellIndex operator[](std::size_t n) const { return static_cast<CellIndex>(words[n / 8] >> (n % 8 * 8)); }
    void set(std::size_t n, CellIndex anchor) {
        const unsigned shift = n % 8 * 8;
        words[n / 8] = (words[n / 8] & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{anchor} << shift);
    }
    // Word by word: the library's compare of the bytes would be a call on the search's hottest path.
    friend bool operator==(const PackedState& a, const PackedState& b) {
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < a.words.size(); ++i) differ |= a.words[i] ^ b.words[i];
        return differ == 0;
    }
};

// Anchor n of a state of either kind, read and set alike.
inline CellIndex anchorOf(const PuzzleState& state, std::size_t n) { return state[n]; }
inline void setAnchor(PuzzleState& state, std::size_t n, CellIndex anchor) { state[n] = anchor; }
template <std::size_t N>
CellIndex anchorOf(const PackedState<N>& state, std::size_t n) {
    return state[n];
}
template <std::size_t N>
void setAnchor(PackedState<N>& state, std::size_t n, CellIndex anchor) {
    state.set(n, anchor);
}

// Levels have up to 16 bricks; any board fits the large size (a brick takes a cell at least).
inline constexpr std::size_t SMALL_STATE = 16;
inline constexpr std::size_t LARGE_STATE = GRID_CELLS;

// Calls f with the smallest packed size that holds bricks, as a std::integral_constant.
template <class F>
decltype(auto) withPackedSize(std::size_t bricks, F&& f) {
    if (bricks <= SMALL_STATE) return f(std::integral_constant<std::size_t, SMALL_STATE>{});
    return f(std::integral_constant<std::size_t, LARGE_STATE>{});
}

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
    template <class State>
    void canonicalize(State& state) const;
    // The level with the bricks placed as in state (brick n keeps its code).
    Grid gridOf(const PuzzleState& state) const;
    // The clear test on the board of state.
    template <class State>
    bool isSolved(const State& state) const {
        return clearedWith(occupied(state));
    }
    // The anchors brick reaches in one drag from state, the start excluded, in the order a
    // breadth-first walk of straight slides meets them.
    std::vector<CellIndex> reachableAnchors(const PuzzleState& state, std::size_t brick) const;

    template <std::size_t N>
    PackedState<N> pack(const PuzzleState& state) const;
    template <std::size_t N>
    PuzzleState unpack(const PackedState<N>& state) const;

    // The clear test on one board, to be run when wanted: true when the doors are joined.
    class ClearTest {
    public:
        ClearTest(const Puzzle& puzzle, CellMask blocked) : puzzle_(&puzzle), blocked_(blocked) {}
        bool operator()() const { return puzzle_->clearedWith(blocked_); }

    private:
        const Puzzle* puzzle_;
        CellMask blocked_;
    };

    // The order in which forEachMove offers one brick's places: as reachableAnchors gives them,
    // or in grid order, which is quicker to find. The generator keeps the first, so that a seed
    // gives the same level files however fast the search becomes.
    enum class MoveOrder { Slides, Cells };

    // Calls visit(next, brick, solved) for every state one drag away from state (a PuzzleState
    // or a PackedState), brick by brick in order and each brick's places in the order asked;
    // next is canonical, brick the number of the brick moved, and solved a ClearTest of next.
    // Several drags may lead to one next.
    template <MoveOrder order, class State, class Visit>
    void forEachMove(const State& state, Visit&& visit) const;
    // The cells of the anchors that brick reaches in one drag from state, the start excluded:
    // the places of reachableAnchors as one mask.
    CellMask reachableCells(const PuzzleState& state, std::size_t brick) const;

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
    // A brick's movement while the cells of the others are taken: for each of the four
    // directions, the anchors where one step that way may end. A step moves the brick one cell;
    // it must end where the brick fits (every cell on open path, none taken) and start from an
    // anchor that is not stuck that way. Stuck are the anchors on the grid's edge that way and,
    // on boards whose open path meets the edge of the used area, every anchor from which a
    // leading cell of the brick sees only open path up to that edge: the board's range allows
    // no slide at all towards such a run. A slide is a run of steps one way.
    using Steps = std::array<CellMask, 4>;
    // The change of cell index of one step up, right, down and left (the board's direction
    // order, TinyUtils::MAP_DIRS_4).
    static constexpr std::array<int, 4> STEPS{-1, Grid::ROWS, 1, -Grid::ROWS};
    static_assert(STEPS[0] < 0 && STEPS[1] > 0 && STEPS[2] > 0 && STEPS[3] < 0);
    Steps stepsOf(CellMask others, std::size_t brick) const {
        const BrickCells& cells = cells_[brick];
        const CellMask free = pathFloor_ & ~others;
        CellMask fits = cells.onGrid & free;
        for (const int o : cells.offsets) fits &= shiftCells(free, -o);
        if (exposed_) return stepsNearEdges(free, brick, fits);
        return {fits & unstuck_[0], fits & unstuck_[1], fits & unstuck_[2], fits & unstuck_[3]};
    }
    // stepsOf on a board whose open path meets the edge of the used area.
    Steps stepsNearEdges(CellMask free, std::size_t brick, CellMask fits) const;
    // False when brick at anchor cannot take one step any way while free holds the open cells:
    // a quick test that spares most bricks of a crowded board the rest of the work.
    bool mayStep(CellMask free, std::size_t brick, CellIndex anchor) const {
        const auto& entered = cells_[brick].entered[anchor];
        return !(entered[0] & ~free) || !(entered[1] & ~free) || !(entered[2] & ~free) || !(entered[3] & ~free);
    }
    // The cells of free from which a straight run of free cells in direction d reaches the
    // edge of the used area.
    CellMask runsToEdge(CellMask free, std::size_t d) const;

    // The anchors a brick reaches in one drag from anchor, the start excluded, each with the
    // anchor it was reached from by the fewest slides.
    struct Reach {
        std::array<CellIndex, GRID_CELLS> order;
        std::array<CellIndex, GRID_CELLS> from;
        int count = 0;
    };
    void reachOf(const Steps& steps, CellIndex anchor, Reach& reach) const;
    // The same places as a mask, the start included.
    static CellMask reachFrom(const Steps& steps, CellIndex anchor);
    // The cells of every brick as placed in state.
    template <class State>
    CellMask occupied(const State& state) const;
    // The clear test with the bricks on blocked.
    bool clearedWith(CellMask blocked) const;
    void place(Grid& grid, std::size_t brick, CellIndex anchor, int code) const;
    // Sets the anchor of the brick at place j of a group's members in a canonical state, and
    // moves it to its sorted place among them.
    template <class State>
    static void moveInGroup(State& state, const std::vector<std::size_t>& members, std::size_t j, CellIndex to);

    // A brick's cells for every anchor (none where the brick would leave the grid), the cells
    // that one step from each anchor each way takes (a cell off the grid where that step would
    // leave it), the anchors where it stays on the grid, the offsets of its other cells from the
    // anchor, and for each direction the offsets of the cells that lead it that way (whose
    // neighbour is not its own).
    struct BrickCells {
        std::array<CellMask, GRID_CELLS> at{};
        std::array<std::array<CellMask, 4>, GRID_CELLS> entered{};
        CellMask onGrid = 0;
        std::vector<int> offsets;
        std::array<std::vector<int>, 4> leading;
    };

    Grid level_;
    Grid floor_;
    std::vector<PuzzleBrick> bricks_;
    std::vector<std::vector<std::size_t>> groups_;
    std::vector<std::size_t> placeInGroup_;  // each brick's index in its group's member list
    std::optional<GridPos> topDoor_;
    std::optional<GridPos> bottomDoor_;
    std::vector<BrickCells> cells_;
    std::array<CellMask, 4> border_{};   // anchors on the grid's edge each way
    std::array<CellMask, 4> unstuck_{};  // anchors a step each way may end on, the grid's edges aside
    std::array<CellMask, 4> edge_{};    // cells whose next one each way is beyond the scanned area
    bool exposed_ = false;   // some open path lies on the edge of the used area
    CellMask pathFloor_ = 0;  // open path of the floor, the bricks' own cells included
    CellMask water_ = 0;      // the part of it inside the used area, where water runs
    CellMask topDoorCell_ = 0;
    CellMask bottomDoorCell_ = 0;
};

template <std::size_t N>
PackedState<N> Puzzle::pack(const PuzzleState& state) const {
    PackedState<N> packed;
    for (std::size_t b = 0; b < state.size() && b < N; ++b) packed.set(b, state[b]);
    return packed;
}

template <std::size_t N>
PuzzleState Puzzle::unpack(const PackedState<N>& state) const {
    PuzzleState out(bricks_.size());
    for (std::size_t b = 0; b < out.size(); ++b) out[b] = state[b];
    return out;
}

template <class State>
void Puzzle::canonicalize(State& state) const {
    for (const auto& members : groups_) {
        for (std::size_t i = 1; i < members.size(); ++i) {
            const CellIndex a = anchorOf(state, members[i]);
            std::size_t j = i;
            for (; j > 0 && anchorOf(state, members[j - 1]) > a; --j)
                setAnchor(state, members[j], anchorOf(state, members[j - 1]));
            setAnchor(state, members[j], a);
        }
    }
}

template <class State>
void Puzzle::moveInGroup(State& state, const std::vector<std::size_t>& members, std::size_t j, CellIndex to) {
    for (; j > 0 && anchorOf(state, members[j - 1]) > to; --j)
        setAnchor(state, members[j], anchorOf(state, members[j - 1]));
    for (; j + 1 < members.size() && anchorOf(state, members[j + 1]) < to; ++j)
        setAnchor(state, members[j], anchorOf(state, members[j + 1]));
    setAnchor(state, members[j], to);
}

template <class State>
CellMask Puzzle::occupied(const State& state) const {
    CellMask m = 0;
    for (std::size_t b = 0; b < bricks_.size(); ++b) m |= cells_[b].at[anchorOf(state, b)];
    return m;
}

inline CellMask Puzzle::reachFrom(const Steps& steps, CellIndex anchor) {
    // A flood over anchors: each round takes every new place one step further each way.
    CellMask reached = cellBit(anchor);
    for (CellMask grown = reached; grown;) {
        // Bits pushed past the grid fall outside every mask of steps.
        grown = ((grown >> -STEPS[0] & steps[0]) | (grown << STEPS[1] & steps[1]) | (grown << STEPS[2] & steps[2]) |
                 (grown >> -STEPS[3] & steps[3])) &
                ~reached;
        reached |= grown;
    }
    return reached;
}

template <Puzzle::MoveOrder order, class State, class Visit>
void Puzzle::forEachMove(const State& state, Visit&& visit) const {
    const CellMask all = occupied(state);
    [[maybe_unused]] Reach reach;
    State next = state;
    const std::size_t count = bricks_.size();
    for (std::size_t b = 0; b < count; ++b) {
        const CellIndex from = anchorOf(state, b);
        const CellMask others = all & ~cells_[b].at[from];
        if (!mayStep(pathFloor_ & ~others, b, from)) continue;
        const Steps steps = stepsOf(others, b);
        const std::vector<std::size_t>& members = groups_[bricks_[b].group];
        const std::size_t inGroup = placeInGroup_[b];
        const bool grouped = members.size() > 1;
        const auto offer = [&](int place) {
            const auto to = static_cast<CellIndex>(place);
            if (grouped) {
                next = state;
                moveInGroup(next, members, inGroup, to);
            } else {
                setAnchor(next, b, to);
            }
            visit(static_cast<const State&>(next), b, ClearTest(*this, others | cells_[b].at[to]));
        };
        if constexpr (order == MoveOrder::Slides) {
            reachOf(steps, from, reach);
            for (int i = 0; i < reach.count; ++i) offer(reach.order[i]);
        } else {
            forEachCell(reachFrom(steps, from) & ~cellBit(from), offer);
        }
        if (grouped) {
            next = state;
        } else {
            setAnchor(next, b, from);
        }
    }
}

}  // namespace sluice::game

#include "rules/levels/puzzle.h"

#include <algorithm>
#include <iterator>

namespace sluice::game {

namespace {

constexpr int CELL = RulesConstant::MAP_CELL_SIZE;

struct Slide {
    int dx;
    int dy;
};

const std::array<Slide, 4>& slides() {
    static const std::array<Slide, 4> s = [] {
        std::array<Slide, 4> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            const GridPos step = tinyutils.getTransPos(0, 0, TinyUtils::MAP_DIRS_4[i]);
            out[i] = {step.x, step.y};
        }
        return out;
    }();
    return s;
}

double rangeTowards(const MoveRange& range, const Slide& slide) {
    if (slide.dy < 0) return range.top;
    if (slide.dy > 0) return range.down;
    return slide.dx < 0 ? range.left : range.right;
}

}  // namespace

Puzzle::Puzzle(const Grid& level) : level_(level), floor_(level) {
    topDoor_ = level.topDoor();
    bottomDoor_ = level.bottomDoor();
    for (const int code : level.brickCodes()) {
        const std::vector<GridPos> cells = level.cellsOf(code);
        PuzzleBrick brick;
        brick.code = code;
        brick.start = cells.front();
        for (const GridPos& c : cells) {
            brick.shape.push_back({c.x - brick.start.x, c.y - brick.start.y});
            floor_.set(c.x, c.y, RulesConstant::MAP_ITEM_PATH);
        }
        const auto same = std::find_if(bricks_.begin(), bricks_.end(),
                                       [&](const PuzzleBrick& other) { return other.shape == brick.shape; });
        if (same == bricks_.end()) {
            brick.group = static_cast<int>(groups_.size());
            groups_.emplace_back();
        } else {
            brick.group = same->group;
        }
        groups_[brick.group].push_back(bricks_.size());
        bricks_.push_back(std::move(brick));
    }
}

PuzzleState Puzzle::startState() const {
    PuzzleState state;
    for (const PuzzleBrick& brick : bricks_) state.push_back(cellIndexOf(brick.start));
    return state;
}

void Puzzle::canonicalize(PuzzleState& state) const {
    std::array<CellIndex, Grid::COLUMNS * Grid::ROWS> anchors{};
    for (const auto& members : groups_) {
        if (members.size() < 2) continue;
        for (std::size_t i = 0; i < members.size(); ++i) anchors[i] = state[members[i]];
        std::sort(anchors.begin(), anchors.begin() + static_cast<std::ptrdiff_t>(members.size()));
        for (std::size_t i = 0; i < members.size(); ++i) state[members[i]] = anchors[i];
    }
}

void Puzzle::place(Grid& grid, std::size_t brick, CellIndex anchor, int code) const {
    const GridPos a = cellOfIndex(anchor);
    for (const GridPos& o : bricks_[brick].shape) grid.set(a.x + o.x, a.y + o.y, code);
}

Grid Puzzle::gridOf(const PuzzleState& state) const {
    Grid grid = floor_;
    for (std::size_t b = 0; b < bricks_.size(); ++b) place(grid, b, state[b], bricks_[b].code);
    return grid;
}

bool Puzzle::isSolved(const PuzzleState& state) const { return isCleared(gridOf(state), topDoor_, bottomDoor_); }

void Puzzle::reachOf(const Grid& grid, std::size_t brick, CellIndex anchor, Reach& reach) const {
    const auto& shape = bricks_[brick].shape;
    std::array<PixelPos, Grid::COLUMNS * Grid::ROWS> centres{};
    std::array<bool, Grid::COLUMNS * Grid::ROWS> seen{};
    std::array<CellIndex, Grid::COLUMNS * Grid::ROWS> queue{};
    int head = 0;
    int tail = 0;
    queue[tail++] = anchor;
    seen[anchor] = true;
    reach.count = 0;
    while (head < tail) {
        const CellIndex at = queue[head++];
        const GridPos a = cellOfIndex(at);
        for (std::size_t i = 0; i < shape.size(); ++i) centres[i] = getDisplayPosition(a.x + shape[i].x, a.y + shape[i].y);
        const MoveRange range = getBrickMoveRange(grid, std::span(centres.data(), shape.size()));
        for (const Slide& slide : slides()) {
            const int cells = static_cast<int>(rangeTowards(range, slide)) / CELL;
            for (int k = 1; k <= cells; ++k) {
                const GridPos p{a.x + slide.dx * k, a.y + slide.dy * k};
                const CellIndex to = cellIndexOf(p);
                if (seen[to]) continue;
                seen[to] = true;
                queue[tail++] = to;
                reach.order[reach.count++] = to;
                reach.from[to] = static_cast<std::int16_t>(at);
            }
        }
    }
}

std::optional<Puzzle::Move> Puzzle::moveBetween(const PuzzleState& a, const PuzzleState& b) const {
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
        if (a[i] == b[i]) continue;
        // Canonical states keep each group sorted, so compare the group's anchors as sets.
        const auto& members = groups_[bricks_[i].group];
        std::vector<CellIndex> before, after, gone, come;
        for (const std::size_t m : members) {
            before.push_back(a[m]);
            after.push_back(b[m]);
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(come));
        if (gone.empty() || come.empty()) return std::nullopt;
        return Move{bricks_[i].group, gone.front(), come.front()};
    }
    return std::nullopt;
}

std::size_t Puzzle::applyMove(PuzzleState& state, const Move& move) const {
    for (const std::size_t m : groups_[move.group]) {
        if (state[m] != move.from) continue;
        state[m] = move.to;
        return m;
    }
    return bricks_.size();
}

std::vector<GridPos> Puzzle::slideWaypoints(const PuzzleState& state, std::size_t brick, GridPos target) const {
    Grid grid = gridOf(state);
    place(grid, brick, state[brick], RulesConstant::MAP_ITEM_PATH);
    Reach reach;
    reachOf(grid, brick, state[brick], reach);
    const CellIndex goal = cellIndexOf(target);
    const bool reached = std::find(reach.order.begin(), reach.order.begin() + reach.count, goal) !=
                         reach.order.begin() + reach.count;
    if (!reached) return {};
    std::vector<GridPos> path{target};
    for (CellIndex at = goal; at != state[brick];) {
        at = static_cast<CellIndex>(reach.from[at]);
        path.push_back(cellOfIndex(at));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace sluice::game

#include "rules/levels/puzzle.h"

#include <algorithm>
#include <iterator>

namespace sluice::game {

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

    for (int x = 1; x <= Grid::COLUMNS; ++x) {
        for (int y = 1; y <= Grid::ROWS; ++y) {
            if (!isRealPath(floor_.get(x, y))) continue;
            pathFloor_ |= cellBit(GridPos{x, y});
            if (floor_.inUsedArea(x, y)) water_ |= cellBit(GridPos{x, y});
        }
    }
    for (std::size_t d = 0; d < slides_.size(); ++d) {
        const GridPos step = tinyutils.getTransPos(0, 0, TinyUtils::MAP_DIRS_4[d]);
        slides_[d] = {step.x, step.y, step.x * Grid::ROWS + step.y};
        // A cell whose next one this way lies beyond the scan: row or column 1, or the used
        // height or width and past it.
        for (int x = 1; x <= Grid::COLUMNS; ++x) {
            for (int y = 1; y <= Grid::ROWS; ++y) {
                const int nx = x + step.x;
                const int ny = y + step.y;
                if (nx < 1 || ny < 1 || (step.x > 0 && nx > level.width()) || (step.y > 0 && ny > level.height()))
                    edge_[d] |= cellBit(GridPos{x, y});
            }
        }
    }
    if (topDoor_) topDoorCell_ = cellBit(*topDoor_);
    if (bottomDoor_) bottomDoorCell_ = cellBit(*bottomDoor_);

    for (const PuzzleBrick& brick : bricks_) {
        BrickCells& cells = cells_.emplace_back();
        for (int i = 0; i < GRID_CELLS; ++i) {
            const GridPos a = cellOfIndex(static_cast<CellIndex>(i));
            CellMask m = 0;
            bool onGrid = true;
            for (const GridPos& o : brick.shape) {
                onGrid = onGrid && Grid::onGrid(a.x + o.x, a.y + o.y);
                if (onGrid) m |= cellBit(GridPos{a.x + o.x, a.y + o.y});
            }
            cells.at[i] = onGrid ? m : 0;
        }
        for (std::size_t d = 0; d < slides_.size(); ++d) {
            const Slide& s = slides_[d];
            for (const GridPos& o : brick.shape) {
                const GridPos beyond{o.x + s.dx, o.y + s.dy};
                if (std::find(brick.shape.begin(), brick.shape.end(), beyond) != brick.shape.end()) continue;
                for (int i = 0; i < GRID_CELLS; ++i) {
                    const GridPos a = cellOfIndex(static_cast<CellIndex>(i));
                    if (cells.at[i]) cells.leading[i][d] |= cellBit(GridPos{a.x + o.x, a.y + o.y});
                }
            }
        }
    }
}

PuzzleState Puzzle::startState() const {
    PuzzleState state;
    for (const PuzzleBrick& brick : bricks_) state.push_back(cellIndexOf(brick.start));
    return state;
}

void Puzzle::canonicalize(PuzzleState& state) const {
    for (const auto& members : groups_) {
        // Groups are small and nearly sorted (one drag moves one brick): insertion sort.
        for (std::size_t i = 1; i < members.size(); ++i) {
            const CellIndex a = state[members[i]];
            std::size_t j = i;
            for (; j > 0 && state[members[j - 1]] > a; --j) state[members[j]] = state[members[j - 1]];
            state[members[j]] = a;
        }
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

bool Puzzle::isSolved(const PuzzleState& state) const { return clearedWith(occupied(state)); }

CellMask Puzzle::occupied(const PuzzleState& state) const {
    CellMask m = 0;
    for (std::size_t b = 0; b < bricks_.size(); ++b) m |= cells_[b].at[state[b]];
    return m;
}

bool Puzzle::clearedWith(CellMask blocked) const {
    if (!topDoorCell_ || !bottomDoorCell_) return false;
    // The flood from the bottom door, one ring of edge neighbours at a time.
    const CellMask open = water_ & ~blocked;
    CellMask reached = bottomDoorCell_;
    for (CellMask ring = bottomDoorCell_; ring;) {
        ring = edgeNeighbours(ring) & open & ~reached;
        reached |= ring;
    }
    return (edgeNeighbours(reached) & topDoorCell_) != 0;
}

namespace {

// Whole cells a brick may slide one way: its leading cells cast rays that step together, and a
// ray that meets a taken cell stops. The first stop sets the range, unless another ray reaches
// the edge, which allows no slide at all.
inline int raysRange(CellMask rays, CellMask edge, int step, CellMask free) {
    if (rays & edge) return 0;
    rays = step < 0 ? rays >> -step : rays << step;
    CellMask hit = rays & ~free;
    if (hit) return 0;
    int fewest = 0;
    for (int k = 2; rays; ++k) {
        if (rays & edge) return 0;
        rays = step < 0 ? rays >> -step : rays << step;
        hit = rays & ~free;
        if (!hit) continue;
        if (fewest == 0) fewest = k - 1;
        rays &= ~hit;
    }
    return fewest;
}

}  // namespace

std::vector<CellIndex> Puzzle::reachableAnchors(const PuzzleState& state, std::size_t brick) const {
    Reach reach;
    reachOf(occupied(state) & ~cells_[brick].at[state[brick]], brick, state[brick], reach);
    return {reach.order.begin(), reach.order.begin() + reach.count};
}

void Puzzle::reachOf(CellMask others, std::size_t brick, CellIndex anchor, Reach& reach) const {
    const CellMask free = pathFloor_ & ~others;
    std::array<bool, GRID_CELLS> seen{};
    std::array<CellIndex, GRID_CELLS> queue{};
    int head = 0;
    int tail = 0;
    queue[tail++] = anchor;
    seen[anchor] = true;
    reach.count = 0;
    while (head < tail) {
        const CellIndex at = queue[head++];
        const GridPos a = cellOfIndex(at);
        const auto& leading = cells_[brick].leading[at];
        for (std::size_t d = 0; d < slides_.size(); ++d) {
            const Slide& slide = slides_[d];
            const int cells = raysRange(leading[d], edge_[d], slide.step, free);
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
    Reach reach;
    reachOf(occupied(state) & ~cells_[brick].at[state[brick]], brick, state[brick], reach);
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

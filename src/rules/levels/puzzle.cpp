/*
 * Turns a level into cell masks and answers where a brick can slide. The constructor lifts the
 * bricks off the floor, groups those of equal shape and tabulates each brick's cells for every
 * anchor; the other methods only read these tables. A query removes the moving brick from the
 * occupied cells, has stepsOf find the anchors a step may end on, and walks them with reachOf for
 * order and route, or with reachFrom for a mask alone.
 */
#include "rules/levels/puzzle.h"

#include <algorithm>
#include <iterator>

namespace sluice::game {

namespace {

// A cell beyond the grid: never open, so a step that needs it is never taken.
constexpr CellMask OFF_GRID = CellMask{1} << 127;

}  // namespace

// The order of the stages matters: every brick must be off floor_ before it is scanned for open
// path, and pathFloor_, border_ and edge_ must be filled before exposed_ and unstuck_ are derived
// from them.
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
    for (std::size_t d = 0; d < STEPS.size(); ++d) {
        const GridPos step = tinyutils.getTransPos(0, 0, TinyUtils::MAP_DIRS_4[d]);
        for (int x = 1; x <= Grid::COLUMNS; ++x) {
            for (int y = 1; y <= Grid::ROWS; ++y) {
                const int nx = x + step.x;
                const int ny = y + step.y;
                if (!Grid::onGrid(nx, ny)) border_[d] |= cellBit(GridPos{x, y});
                // A cell whose next one this way lies beyond the scan: row or column 1, or the
                // used height or width and past it.
                if (nx < 1 || ny < 1 || (step.x > 0 && nx > level.width()) || (step.y > 0 && ny > level.height()))
                    edge_[d] |= cellBit(GridPos{x, y});
            }
        }
        exposed_ = exposed_ || (pathFloor_ & edge_[d]) != 0;
        // Anchors on the border are removed before the shift, or they would wrap into the next
        // column: one step up from index 10 (x = 2, y = 1) would give 9, the bottom of column 1.
        unstuck_[d] = shiftCells(ALL_CELLS & ~border_[d], STEPS[d]);
    }
    if (topDoor_) topDoorCell_ = cellBit(*topDoor_);
    if (bottomDoor_) bottomDoorCell_ = cellBit(*bottomDoor_);

    placeInGroup_.resize(bricks_.size());
    for (const auto& members : groups_)
        for (std::size_t i = 0; i < members.size(); ++i) placeInGroup_[members[i]] = i;

    for (const PuzzleBrick& brick : bricks_) {
        BrickCells& cells = cells_.emplace_back();
        // The anchor's own offset of 0 is left out because stepsOf tests that cell directly.
        for (const GridPos& o : brick.shape)
            if (o.x != 0 || o.y != 0) cells.offsets.push_back(o.x * Grid::ROWS + o.y);
        for (int i = 0; i < GRID_CELLS; ++i) {
            const GridPos a = cellOfIndex(static_cast<CellIndex>(i));
            CellMask m = 0;
            bool onGrid = true;
            for (const GridPos& o : brick.shape) {
                onGrid = onGrid && Grid::onGrid(a.x + o.x, a.y + o.y);
                if (onGrid) m |= cellBit(GridPos{a.x + o.x, a.y + o.y});
            }
            cells.at[i] = onGrid ? m : 0;
            if (onGrid) cells.onGrid |= cellBit(i);
        }
        // This pass looks up cells.at for neighbouring anchors, so the loop above must have filled
        // it for all of them first.
        for (std::size_t d = 0; d < STEPS.size(); ++d) {
            const GridPos step = tinyutils.getTransPos(0, 0, TinyUtils::MAP_DIRS_4[d]);
            for (int i = 0; i < GRID_CELLS; ++i) {
                const GridPos a = cellOfIndex(static_cast<CellIndex>(i));
                const GridPos next{a.x + step.x, a.y + step.y};
                const CellMask there = Grid::onGrid(next.x, next.y) ? cells.at[cellIndexOf(next)] : 0;
                // Only the newly taken cells count: two cells side by side take one new cell
                // moving right but two moving up. OFF_GRID is never among the free cells, so
                // mayStep rejects that direction.
                cells.entered[i][d] = cells.at[i] && there ? there & ~cells.at[i] : OFF_GRID;
            }
            for (const GridPos& o : brick.shape) {
                const GridPos beyond{o.x + step.x, o.y + step.y};
                if (std::find(brick.shape.begin(), brick.shape.end(), beyond) == brick.shape.end())
                    cells.leading[d].push_back(o.x * Grid::ROWS + o.y);
            }
        }
    }
}

PuzzleState Puzzle::startState() const {
    PuzzleState state;
    // Anchors go in brick order and are not sorted within groups here; canonicalize does that.
    for (const PuzzleBrick& brick : bricks_) state.push_back(cellIndexOf(brick.start));
    return state;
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

bool Puzzle::clearedWith(CellMask blocked) const {
    if (!topDoorCell_ || !bottomDoorCell_) return false;
    // The flood from the bottom door, one ring of edge neighbours at a time.
    const CellMask open = water_ & ~blocked;
    // The bottom door starts the flood and the top door is only looked for beside reached cells,
    // so neither has to be part of open.
    CellMask reached = bottomDoorCell_;
    for (CellMask ring = bottomDoorCell_; ring;) {
        ring = edgeNeighbours(ring) & open & ~reached;
        reached |= ring;
    }
    return (edgeNeighbours(reached) & topDoorCell_) != 0;
}

std::vector<CellIndex> Puzzle::reachableAnchors(const PuzzleState& state, std::size_t brick) const {
    Reach reach;
    // The brick's own cells are taken out of the occupied set, or it would block its own slides.
    reachOf(stepsOf(occupied(state) & ~cells_[brick].at[state[brick]], brick), state[brick], reach);
    return {reach.order.begin(), reach.order.begin() + reach.count};
}

CellMask Puzzle::reachableCells(const PuzzleState& state, std::size_t brick) const {
    const CellIndex start = state[brick];
    return reachFrom(stepsOf(occupied(state) & ~cells_[brick].at[start], brick), start) & ~cellBit(start);
}

CellMask Puzzle::runsToEdge(CellMask free, std::size_t d) const {
    // Grows back from the free cells on the edge, one cell against the direction at a time.
    CellMask run = free & edge_[d];
    for (CellMask grown = run; grown;) {
        // Masking with ~border_ drops bits that wrapped round: for up, growing back from index 9
        // gives 10, the top of the next column.
        grown = shiftCells(grown, -STEPS[d]) & free & ~border_[d] & ~run;
        run |= grown;
    }
    return run;
}

Puzzle::Steps Puzzle::stepsNearEdges(CellMask free, std::size_t brick, CellMask fits) const {
    Steps steps;
    for (std::size_t d = 0; d < STEPS.size(); ++d) {
        CellMask stuck = border_[d];
        if (const CellMask run = runsToEdge(free, d))
            for (const int o : cells_[brick].leading[d]) stuck |= shiftCells(run, -o);
        // stuck holds anchors a step starts from while steps holds those it ends on, hence the
        // shift by one step.
        steps[d] = fits & shiftCells(ALL_CELLS & ~stuck, STEPS[d]);
    }
    return steps;
}

void Puzzle::reachOf(const Steps& steps, CellIndex anchor, Reach& reach) const {
    reach.count = 0;
    // Breadth first over slides; the places reached so far double as the queue.
    CellMask seen = cellBit(anchor);
    // Head -1 stands for the start, which is not in order itself.
    for (int head = -1; head < reach.count; ++head) {
        const int at = head < 0 ? anchor : reach.order[head];
        for (std::size_t d = 0; d < STEPS.size(); ++d) {
            const int step = STEPS[d];
            for (int p = at; p + step >= 0 && hasCell(steps[d], p + step);) {
                p += step;
                // A slide carries on over places already reached, as new ones may lie beyond. from
                // records where the slide began, not the cell before.
                if (hasCell(seen, p)) continue;
                seen |= cellBit(p);
                reach.order[reach.count++] = static_cast<CellIndex>(p);
                reach.from[p] = static_cast<CellIndex>(at);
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
        // If a group's anchors go from 3, 20, 40 to 20, 30, 40, all but the last slot change, yet
        // the set differences leave just 3 gone and 30 come.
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
    // No brick of the group stood at from: state is unchanged and the result is one past the last
    // brick number.
    return bricks_.size();
}

std::vector<GridPos> Puzzle::slideWaypoints(const PuzzleState& state, std::size_t brick, GridPos target) const {
    Reach reach;
    reachOf(stepsOf(occupied(state) & ~cells_[brick].at[state[brick]], brick), state[brick], reach);
    const CellIndex goal = cellIndexOf(target);
    const bool reached = std::find(reach.order.begin(), reach.order.begin() + reach.count, goal) !=
                         reach.order.begin() + reach.count;
    // The start is not in order, so a target equal to the brick's present anchor also gives an
    // empty path.
    if (!reached) return {};
    std::vector<GridPos> path{target};
    // Follows from back from the goal, one slide at a time, so the path is built in reverse and
    // turned round afterwards.
    for (CellIndex at = goal; at != state[brick];) {
        at = reach.from[at];
        path.push_back(cellOfIndex(at));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace sluice::game

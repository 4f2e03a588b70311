#include "rules/levels/solver.h"

#include <algorithm>
#include <string>

#include "rules/levels/puzzle.h"
#include "rules/levels/state_table.h"

namespace sluice::game {

namespace {

// The drags along a path of canonical states, told for the real bricks of the level.
std::vector<Drag> dragsAlong(const Puzzle& puzzle, const std::vector<PuzzleState>& path) {
    std::vector<Drag> drags;
    PuzzleState actual = puzzle.startState();
    for (std::size_t step = 1; step < path.size(); ++step) {
        const auto move = puzzle.moveBetween(path[step - 1], path[step]);
        if (!move) continue;
        const PuzzleState before = actual;
        const std::size_t moved = puzzle.applyMove(actual, *move);
        Drag drag;
        drag.code = puzzle.bricks()[moved].code;
        drag.from = cellOfIndex(move->from);
        drag.to = cellOfIndex(move->to);
        drag.waypoints = puzzle.slideWaypoints(before, moved, drag.to);
        drags.push_back(std::move(drag));
    }
    return drags;
}

// Breadth first from start (canonical, not cleared) until a drag clears the board: the first
// board found cleared is one of the fewest drags. Most boards one drag away are known already,
// and looking them up waits for memory: so the boards next to one board are found, hashed and
// fetched while those next to the board before are looked up and added.
template <std::size_t N>
void search(const Puzzle& puzzle, const PuzzleState& start, const SolveOptions& options, SolveResult& result) {
    struct Next {
        PackedState<N> state;
        std::uint64_t hash;
    };
    StateTable<N> table;
    table.add(puzzle.pack<N>(start), StateTable<N>::NONE);
    std::vector<Next> ready, found;  // the boards next to ready's parent, and next to at
    std::uint32_t readyParent = StateTable<N>::NONE;
    std::uint32_t goal = StateTable<N>::NONE;
    bool capped = false;
    for (std::uint32_t at = 0; goal == StateTable<N>::NONE && !capped;) {
        if (options.stop && options.stop->load(std::memory_order_relaxed)) {
            capped = true;
            break;
        }
        found.clear();
        const bool expanding = at < table.size();
        if (expanding) {
            puzzle.forEachMove<Puzzle::MoveOrder::Cells>(table.state(at), [&](const PackedState<N>& next, std::size_t, auto&&) {
                const std::uint64_t hash = StateTable<N>::hashOf(next);
                table.prefetch(hash);
                found.push_back({next, hash});
            });
        }
        for (const Next& next : ready) {
            const std::uint32_t n = table.insert(next.state, next.hash, readyParent, options.maxStates);
            if (n == StateTable<N>::KNOWN) continue;
            if (n == StateTable<N>::NONE) {
                capped = true;
                break;
            }
            if (puzzle.isSolved(next.state)) {
                goal = n;
                break;
            }
        }
        ready.clear();
        readyParent = StateTable<N>::NONE;
        if (!expanding) {
            // The boards just added, if any, are the next to expand.
            if (at == table.size()) break;
            continue;
        }
        std::swap(ready, found);
        readyParent = at++;
    }
    result.states = table.size();
    if (goal == StateTable<N>::NONE) {
        result.status = capped ? LevelStatus::Unknown : LevelStatus::Unsolvable;
        return;
    }
    std::vector<PuzzleState> path;
    for (const PackedState<N>& s : table.pathTo(goal)) path.push_back(puzzle.unpack(s));
    result.status = LevelStatus::Solved;
    result.solution = dragsAlong(puzzle, path);
    result.drags = static_cast<int>(result.solution.size());
}

}  // namespace

std::string_view statusName(LevelStatus status) {
    switch (status) {
        case LevelStatus::Solved: return "solved";
        case LevelStatus::NoTopDoor: return "no-top-door";
        case LevelStatus::NoBottomDoor: return "no-bottom-door";
        case LevelStatus::JoinedAtStart: return "joined-at-start";
        case LevelStatus::Unsolvable: return "unsolvable";
        case LevelStatus::Unknown: return "unknown";
    }
    return "unknown";
}

bool isDefective(LevelStatus status) { return status != LevelStatus::Solved; }

SolveResult solveLevel(const Grid& level, const SolveOptions& options) {
    const Puzzle puzzle(level);
    SolveResult result;
    result.bricks = puzzle.bricks().size();
    if (!puzzle.topDoor()) {
        result.status = LevelStatus::NoTopDoor;
        return result;
    }
    if (!puzzle.bottomDoor()) {
        result.status = LevelStatus::NoBottomDoor;
        return result;
    }
    PuzzleState start = puzzle.startState();
    puzzle.canonicalize(start);
    result.states = 1;
    if (puzzle.isSolved(start)) {
        result.status = LevelStatus::JoinedAtStart;
        return result;
    }
    withPackedSize(start.size(), [&](auto size) { search<decltype(size)::value>(puzzle, start, options, result); });
    return result;
}

std::optional<Drag> nextOptimalDrag(const Grid& board, const SolveOptions& options) { return firstDragOf(solveLevel(board, options)); }

std::optional<Drag> firstDragOf(SolveResult result) {
    if (result.status != LevelStatus::Solved || result.solution.empty()) return std::nullopt;
    return std::move(result.solution.front());
}

std::string dragText(const Drag& drag) {
    std::string text = std::to_string(drag.code) + ":";
    for (std::size_t i = 0; i < drag.waypoints.size(); ++i) {
        text += i == 0 ? " " : " -> ";
        text += "(" + std::to_string(drag.waypoints[i].x) + "," + std::to_string(drag.waypoints[i].y) + ")";
    }
    return text;
}

}  // namespace sluice::game

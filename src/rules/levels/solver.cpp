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

    StateTable table(start.size());
    table.add(start, StateTable::NONE);
    std::uint32_t goal = StateTable::NONE;
    bool capped = false;
    PuzzleState state(start.size());
    for (std::uint32_t at = 0; at < table.size() && goal == StateTable::NONE && !capped; ++at) {
        if (options.stop && options.stop->load(std::memory_order_relaxed)) {
            capped = true;
            break;
        }
        const auto view = table.state(at);
        std::copy(view.begin(), view.end(), state.begin());
        puzzle.forEachMove(state, [&](const PuzzleState& next, auto&& solved) {
            if (goal != StateTable::NONE || capped) return;
            const auto [n, added] = table.insert(next, at, options.maxStates);
            if (n == StateTable::NONE) capped = true;
            if (added && solved()) goal = n;
        });
    }
    result.states = table.size();
    if (goal == StateTable::NONE) {
        result.status = capped ? LevelStatus::Unknown : LevelStatus::Unsolvable;
        return result;
    }
    result.status = LevelStatus::Solved;
    result.solution = dragsAlong(puzzle, table.pathTo(goal));
    result.drags = static_cast<int>(result.solution.size());
    return result;
}

std::optional<Drag> nextOptimalDrag(const Grid& board, const SolveOptions& options) {
    SolveResult result = solveLevel(board, options);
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

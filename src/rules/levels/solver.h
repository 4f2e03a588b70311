#pragma once
// The level solver: breadth-first search over board states gives the fewest drags that clear a
// level and one solution with that many drags.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/board/grid.h"

namespace sluice::game {

enum class LevelStatus {
    Solved,         // a solution was found; it is optimal
    NoTopDoor,      // no door in row 1
    NoBottomDoor,   // no door in the last used row
    JoinedAtStart,  // the doors are joined before any drag: the first drop of any brick clears
    Unsolvable,     // every reachable board was searched and none clears
    Unknown,        // the search met its state limit first, or was stopped
};

// The word for status used in reports: "solved", "no-top-door", and so on.
std::string_view statusName(LevelStatus status);
// True for the statuses that make a level unfit to ship (all but Solved; Unknown too, because
// such a level may have no solution).
bool isDefective(LevelStatus status);

// One drag of a solution. The brick is held by its first cell in grid order; from, to and the
// waypoints are positions of that cell. waypoints runs from from to to through the end of every
// straight slide, so a finger led through them in turn moves the brick there.
struct Drag {
    int code = 0;
    GridPos from;
    GridPos to;
    std::vector<GridPos> waypoints;
};

struct SolveResult {
    LevelStatus status = LevelStatus::Unknown;
    int drags = -1;               // the optimal number of drags when solved
    std::vector<Drag> solution;   // drags of one optimal solution, in order
    std::size_t states = 0;       // distinct boards met by the search
    std::size_t bricks = 0;
};

struct SolveOptions {
    // The search gives up with Unknown when it has met this many distinct boards.
    std::size_t maxStates = 2'000'000;
    // When given, the search gives up with Unknown as soon as it reads true: a solve on a worker
    // thread can be abandoned.
    const std::atomic<bool>* stop = nullptr;
};

// Solves the board as it stands: the level's start, or any position met in play with every
// brick on whole cells.
SolveResult solveLevel(const Grid& level, const SolveOptions& options = {});
// The first drag of an optimal solution from board, for a hint; nothing when no drag is needed
// (the doors are joined), when the board has no solution or the search met its limit.
std::optional<Drag> nextOptimalDrag(const Grid& board, const SolveOptions& options = {});
// The first drag of a search's solution; nothing when it is not solved or needs no drag.
std::optional<Drag> firstDragOf(SolveResult result);

// "3: (2,4) -> (4,4) -> (4,6)".
std::string dragText(const Drag& drag);

}  // namespace sluice::game

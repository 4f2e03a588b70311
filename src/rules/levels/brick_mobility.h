#pragma once
// Bricks that can never move: in no position that play reaches from a level's start does such a
// brick have a place to go. To a player it is a wall that looks like a brick, so a level that
// holds one is unfit to ship.

#include <optional>
#include <vector>

#include "rules/board/grid.h"
#include "rules/levels/solver.h"

namespace sluice::game {

// The codes of the bricks of level that no drag can ever move, in grid order of their first
// cells; empty when every brick moves in some position. Play ends at the clear, so positions
// reached only through a cleared board do not count, nor does the cleared board itself. Nothing
// when the search met options.maxStates before it could tell.
std::optional<std::vector<int>> immovableBricks(const Grid& level, const SolveOptions& options = {});

}  // namespace sluice::game

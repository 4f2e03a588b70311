#pragma once
// The clear test: water floods from the bottom door through the open path of the used area, edge
// neighbours only; the level is cleared when the top door is an edge neighbour of the bottom door
// or of a cell the water reached.

#include <optional>
#include <vector>

#include "rules/board/grid.h"
#include "rules/board/tinyutils.h"

namespace sluice::game {

struct ClearResult {
    bool cleared = false;
    // The water list: every open path cell reached, in the order the flood reached it, then the
    // bottom door, then the top door. Empty when not cleared.
    std::vector<GridPos> water;
};

// The clear test for doors recorded at topDoor and bottomDoor; not cleared when either is absent.
// The flood is depth first in the order up, right, down, left, never enters a door and covers
// every open path cell joined to the bottom door.
ClearResult checkClear(const Grid& grid, std::optional<GridPos> topDoor, std::optional<GridPos> bottomDoor);
// checkClear with the doors the grid itself shows.
ClearResult checkClear(const Grid& grid);
// The same test without the water list, for searches that run it millions of times.
bool isCleared(const Grid& grid, std::optional<GridPos> topDoor, std::optional<GridPos> bottomDoor);

}  // namespace sluice::game

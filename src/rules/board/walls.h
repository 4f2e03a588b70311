#pragma once
// The wall picture that fits a wall cell, from which of its eight neighbours are open.

#include "rules/board/grid.h"

namespace sluice::game {

// A cell is open when it lies inside the used area and is not a wall (path, brick, door and
// empty cells are all open); a wall or anything outside the used area is solid.
bool isOpenForWalls(const Grid& grid, int x, int y);

// The wall code (-1..-29) whose picture fits the cell (x, y) among its neighbours.
int wallCodeFor(const Grid& grid, int x, int y);

}  // namespace sluice::game

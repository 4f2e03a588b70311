#pragma once
// Where the screens that hold a board put it.

namespace sluice::game {

class Board;

// Redraws the board from its map and centres it on the content area, 40 units below the
// middle (room for the title bar above it).
void redrawAndPlaceBoard(Board& board);

}  // namespace sluice::game

/*
 * The map is redrawn before the board's size is read, and a 640 by 960 area is assumed when no
 * runtime is current.
 */
#include "game/screens/board_placement.h"

#include "game/board/board.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

void redrawAndPlaceBoard(Board& board) {
    board.updateMap();
    platform::Runtime* rt = platform::Runtime::current();
    const double w = rt ? rt->contentWidth() : 640, h = rt ? rt->contentHeight() : 960;
    board.x = (w - board.getWidth()) / 2;
    board.y = (h - board.getHeight()) / 2 + 40;
}

}  // namespace sluice::game

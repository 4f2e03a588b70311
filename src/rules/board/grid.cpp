/*
 * Answers whole-board queries by plain scans over the stored codes. The door lookups share one row
 * walk, told apart by a member function pointer, and stay inside the used area, while the cell and
 * brick listings cover all 80 entries, used or not.
 */
#include "rules/board/grid.h"

#include <algorithm>

namespace sluice::game {

namespace {

// A door outside the used area is never shown, so it cannot be the door water runs to.
std::optional<GridPos> lastDoorInRow(const Grid& grid, int row, bool (Grid::*isDoor)(int, int) const) {
    std::optional<GridPos> door;
    if (row < 1 || row > grid.height()) return door;
    const int columns = std::min(grid.width(), Grid::COLUMNS);
    for (int x = 1; x <= columns; ++x) {
        // No early exit: a later door overwrites an earlier one, so doors at x = 2 and x = 5 give
        // 5.
        if ((grid.*isDoor)(x, row)) door = GridPos{x, row};
    }
    return door;
}

}  // namespace

std::optional<GridPos> Grid::topDoor() const { return lastDoorInRow(*this, 1, &Grid::isTopDoor); }

std::optional<GridPos> Grid::bottomDoor() const { return lastDoorInRow(*this, height_, &Grid::isBottomDoor); }

std::vector<GridPos> Grid::cellsOf(int code) const {
    std::vector<GridPos> cells;
    for (int x = 1; x <= COLUMNS; ++x) {
        for (int y = 1; y <= ROWS; ++y) {
            if (cells_[index(x, y)] == code) cells.push_back({x, y});
        }
    }
    return cells;
}

std::vector<int> Grid::brickCodes() const {
    std::vector<int> codes;
    for (const MapCode& code : cells_) {
        if (isBrick(code) && std::find(codes.begin(), codes.end(), *code) == codes.end()) codes.push_back(*code);
    }
    return codes;
}

}  // namespace sluice::game

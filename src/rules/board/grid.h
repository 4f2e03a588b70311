#pragma once
// The board's grid as a value: 8 columns of 10 map item codes addressed (x, y) from (1, 1) at the
// top left, and the used width and height. Entries outside the used part keep their codes.

#include <array>
#include <optional>
#include <vector>

#include "rules/board/codes.h"
#include "rules/board/rules_constant.h"
#include "rules/board/tinyutils.h"

namespace sluice::game {

class Grid {
public:
    static constexpr int COLUMNS = RulesConstant::MAP_MAX_WIDTH;
    static constexpr int ROWS = RulesConstant::MAP_MAX_HEIGHT;

    // True for 1 <= x <= 8 and 1 <= y <= 10.
    static constexpr bool onGrid(int x, int y) { return x >= 1 && x <= COLUMNS && y >= 1 && y <= ROWS; }

    // The code at (x, y); absent off the grid or where no code was ever set.
    MapCode get(int x, int y) const { return onGrid(x, y) ? cells_[index(x, y)] : std::nullopt; }
    // Stores code at (x, y); ignored off the grid or for an absent code.
    void set(int x, int y, MapCode code) {
        if (code && onGrid(x, y)) cells_[index(x, y)] = code;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // The used width becomes the smaller of w and 8; no lower bound (0 or less draws nothing).
    void setWidth(int w) { width_ = w < COLUMNS ? w : COLUMNS; }
    // The used height becomes the smaller of h and 10; no lower bound.
    void setHeight(int h) { height_ = h < ROWS ? h : ROWS; }
    // True inside columns 1..width and rows 1..height.
    bool inUsedArea(int x, int y) const { return x >= 1 && x <= width_ && y >= 1 && y <= height_; }

    // A door (100) in row 1.
    bool isTopDoor(int x, int y) const { return get(x, y) == RulesConstant::MAP_ITEM_DOOR && y == 1; }
    // A door (100) in the last used row.
    bool isBottomDoor(int x, int y) const { return get(x, y) == RulesConstant::MAP_ITEM_DOOR && y == height_; }

    // The doors of the level, for the board, its water and the solver alike: of the qualifying
    // cells inside the used area, the rightmost (the one the board draws last). Absent when
    // there is none.
    std::optional<GridPos> topDoor() const;
    std::optional<GridPos> bottomDoor() const;

    // The cells holding code, in grid order (columns 1..8, rows 1..10 within a column).
    std::vector<GridPos> cellsOf(int code) const;
    // The distinct brick codes of the grid, in the grid order of their first cell.
    std::vector<int> brickCodes() const;

    bool operator==(const Grid&) const = default;

private:
    static constexpr int index(int x, int y) { return (x - 1) * ROWS + (y - 1); }

    std::array<MapCode, COLUMNS * ROWS> cells_{};
    int width_ = 0;
    int height_ = 0;
};

}  // namespace sluice::game

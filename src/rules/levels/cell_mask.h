#pragma once
// Sets of grid cells as one 128-bit word, bit (x - 1) * 10 + (y - 1) for cell (x, y), so a
// search can place bricks, test cells and flood water with a few word operations.

#include <bit>
#include <cstdint>

#include "rules/board/grid.h"

namespace sluice::game {

using CellMask = unsigned __int128;

inline constexpr int GRID_CELLS = Grid::COLUMNS * Grid::ROWS;

constexpr CellMask cellBit(int index) { return CellMask{1} << index; }
constexpr CellMask cellBit(GridPos p) { return cellBit((p.x - 1) * Grid::ROWS + (p.y - 1)); }
constexpr bool hasCell(CellMask m, int index) { return ((m >> index) & 1) != 0; }

inline constexpr CellMask ALL_CELLS = (CellMask{1} << GRID_CELLS) - 1;

// The cells of row y in every column.
constexpr CellMask rowCells(int y) {
    CellMask m = 0;
    for (int x = 1; x <= Grid::COLUMNS; ++x) m |= cellBit(GridPos{x, y});
    return m;
}

// m moved by a signed number of cells in grid order, less than GRID_CELLS either way; cells
// pushed off either end are lost.
constexpr CellMask shiftCells(CellMask m, int by) { return by < 0 ? m >> -by : (m << by) & ALL_CELLS; }

// Calls f(index) for every cell of m in grid order.
template <class F>
void forEachCell(CellMask m, F&& f) {
    for (auto low = static_cast<std::uint64_t>(m); low; low &= low - 1) f(std::countr_zero(low));
    for (auto high = static_cast<std::uint64_t>(m >> 64); high; high &= high - 1) f(64 + std::countr_zero(high));
}

// Every cell that shares an edge with a cell of m.
constexpr CellMask edgeNeighbours(CellMask m) {
    constexpr CellMask TOP = rowCells(1);
    constexpr CellMask BOTTOM = rowCells(Grid::ROWS);
    const CellMask up = (m & ~TOP) >> 1;
    const CellMask down = (m & ~BOTTOM) << 1;
    const CellMask left = m >> Grid::ROWS;
    const CellMask right = m << Grid::ROWS;
    return (up | down | left | right) & ALL_CELLS;
}

}  // namespace sluice::game

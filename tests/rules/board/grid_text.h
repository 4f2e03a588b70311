#pragma once
// Boards for tests, drawn as rows of characters: '#' wall, 'D' door, '.' open path, '1'..'9'
// and 'a'..'z' bricks 1..9 and 10..35, '_' empty (0), 'X' a code that blocks (500). The used
// size is the size of the drawing; cells outside it hold no code.

#include <string_view>
#include <vector>

#include "rules/board/grid.h"

namespace sluice::game::testing {

inline Grid gridFromRows(const std::vector<std::string_view>& rows) {
    Grid g;
    g.setHeight(static_cast<int>(rows.size()));
    g.setWidth(rows.empty() ? 0 : static_cast<int>(rows.front().size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            int code = 0;
            if (c == '#') code = RulesConstant::MAP_ITEM_WALL;
            if (c == 'D') code = RulesConstant::MAP_ITEM_DOOR;
            if (c == '.') code = RulesConstant::MAP_ITEM_PATH;
            if (c == 'X') code = 500;
            if (c >= '1' && c <= '9') code = c - '0';
            if (c >= 'a' && c <= 'z') code = c - 'a' + 10;
            g.set(static_cast<int>(x) + 1, static_cast<int>(y) + 1, code);
        }
    }
    return g;
}

}  // namespace sluice::game::testing

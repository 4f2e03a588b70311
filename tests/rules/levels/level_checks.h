#pragma once
// Checks on finished levels shared by the generator's tests and the tests of the shipped set.

#include <string>

#include "rules/board/walls.h"

namespace sluice::game::testing {

// Empty when a border of walls surrounds the used area, broken only by one door in the top row
// and one in the bottom row (neither in a corner), and every wall shows the picture that fits it.
inline std::string borderFault(const Grid& g) {
    int topDoors = 0, bottomDoors = 0;
    for (int x = 1; x <= g.width(); ++x) {
        for (int y = 1; y <= g.height(); ++y) {
            const MapCode code = g.get(x, y);
            const bool border = x == 1 || y == 1 || x == g.width() || y == g.height();
            const bool door = code == RulesConstant::MAP_ITEM_DOOR;
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            if (door && y == 1 && x > 1 && x < g.width()) {
                ++topDoors;
            } else if (door && y == g.height() && x > 1 && x < g.width()) {
                ++bottomDoors;
            } else if (border && !isWall(code)) {
                return "open border at " + at;
            } else if (door) {
                return "a door inside at " + at;
            }
            if (isWall(code) && *code != wallCodeFor(g, x, y)) return "wrong wall picture at " + at;
        }
    }
    if (topDoors != 1 || bottomDoors != 1) return "not one door at the top and one at the bottom";
    return "";
}

}  // namespace sluice::game::testing

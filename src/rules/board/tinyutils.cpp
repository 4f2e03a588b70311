/*
 * Turns a direction word into a neighbouring cell by searching a fixed table of eight steps; the
 * result is not checked against the grid, so up from (1, 1) gives (1, 0).
 */
#include "rules/board/tinyutils.h"

namespace sluice {

GridPos TinyUtils::getTransPos(int x, int y, std::string_view dir) const {
    struct Step {
        std::string_view word;
        int dx;
        int dy;
    };
    static constexpr std::array<Step, 8> steps{{{"up", 0, -1},
                                                {"up_right", 1, -1},
                                                {"right", 1, 0},
                                                {"down_right", 1, 1},
                                                {"down", 0, 1},
                                                {"down_left", -1, 1},
                                                {"left", -1, 0},
                                                {"up_left", -1, -1}}};
    for (const auto& step : steps) {
        if (step.word == dir) return {x + step.dx, y + step.dy};
    }
    // An unknown word acts as a zero step, which scanDirectionOf reads as no direction.
    return {x, y};
}

}  // namespace sluice

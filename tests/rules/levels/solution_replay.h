#pragma once
// Plays a solver's drags on a board with the board's own rules, slide by slide, so a test sees
// whether every slide is one the movement range allows and the last drop clears the level.

#include <string>
#include <vector>

#include "rules/board/clear.h"
#include "rules/board/movement.h"
#include "rules/levels/solver.h"

namespace sluice::game::testing {

// Empty when the drags replay and the level clears at the last drop (and not before); otherwise
// what went wrong.
inline std::string replayFailure(Grid g, const std::vector<Drag>& drags) {
    for (std::size_t d = 0; d < drags.size(); ++d) {
        const Drag& drag = drags[d];
        if (checkClear(g).cleared) return "cleared before drag " + std::to_string(d + 1);
        std::vector<GridPos> cells = g.cellsOf(drag.code);
        if (cells.empty() || !(cells.front() == drag.from)) return "drag " + std::to_string(d + 1) + " holds no brick";
        if (drag.waypoints.size() < 2 || !(drag.waypoints.front() == drag.from) || !(drag.waypoints.back() == drag.to))
            return "drag " + std::to_string(d + 1) + " has bad waypoints";
        for (const GridPos& c : cells) g.set(c.x, c.y, RulesConstant::MAP_ITEM_PATH);
        for (std::size_t w = 1; w < drag.waypoints.size(); ++w) {
            const GridPos a = drag.waypoints[w - 1];
            const GridPos b = drag.waypoints[w];
            if (a.x != b.x && a.y != b.y) return "a slide of drag " + std::to_string(d + 1) + " is not straight";
            std::vector<PixelPos> centres;
            for (const GridPos& c : cells) centres.push_back(getDisplayPosition(c.x, c.y));
            const MoveRange range = getBrickMoveRange(g, centres);
            const double want = 80.0 * (std::abs(b.x - a.x) + std::abs(b.y - a.y));
            const double room = b.x > a.x ? range.right : b.x < a.x ? range.left : b.y > a.y ? range.down : range.top;
            if (want > room) return "a slide of drag " + std::to_string(d + 1) + " goes beyond the range";
            for (GridPos& c : cells) c = {c.x + b.x - a.x, c.y + b.y - a.y};
        }
        for (const GridPos& c : cells) g.set(c.x, c.y, drag.code);
    }
    return checkClear(g).cleared ? "" : "not cleared after the last drag";
}

}  // namespace sluice::game::testing

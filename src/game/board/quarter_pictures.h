#pragma once
// Which quarter picture draws each corner of a brick or water cell. A cell is drawn as four
// 40 by 40 quarters (1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left); each is chosen
// from the three neighbours that meet at its corner, so that any shape shows rounded outer
// corners, straight edges, inner corners and a filled middle.

#include <array>
#include <string_view>

#include "rules/board/tinyutils.h"

namespace sluice::game {

// The neighbours that decide quarter q (index q - 1), as direction words of tinyutils.
struct QuarterNeighbours {
    std::string_view vertical;
    std::string_view diagonal;
    std::string_view horizontal;
};
inline constexpr std::array<QuarterNeighbours, 4> QUARTER_NEIGHBOURS{{
    {"up", "up_left", "left"},
    {"up", "up_right", "right"},
    {"down", "down_right", "right"},
    {"down", "down_left", "left"},
}};

// The brick picture name of quarter (1..4) from which of its neighbours belong to the same
// shape; the diagonal only counts when both sides do. An empty name for a quarter outside 1..4.
std::string_view quarterPicture(int quarter, bool vertical, bool horizontal, bool diagonal);

// The picture name of quarter (1..4) of the cell (x, y); sameShape(x, y) tells whether a
// position belongs to the cell's shape (a brick's code, the water list).
template <class SameShape>
std::string_view quarterPictureAt(int x, int y, int quarter, SameShape&& sameShape) {
    if (quarter < 1 || quarter > 4) return {};
    const QuarterNeighbours& n = QUARTER_NEIGHBOURS[quarter - 1];
    const auto matches = [&](std::string_view dir) {
        const GridPos p = tinyutils.getTransPos(x, y, dir);
        return static_cast<bool>(sameShape(p.x, p.y));
    };
    return quarterPicture(quarter, matches(n.vertical), matches(n.horizontal), matches(n.diagonal));
}

// Water quarters are the brick pictures' names with this in front ("water_lt").
inline constexpr std::string_view WATER_QUARTER_PREFIX = "water_";
// The outline band of a brick quarter alone, drawn over what decorates the brick ("outline_lt");
// the middle quarter "c" has none.
inline constexpr std::string_view OUTLINE_QUARTER_PREFIX = "outline_";
inline constexpr std::string_view MIDDLE_QUARTER = "c";

}  // namespace sluice::game

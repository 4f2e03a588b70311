#pragma once
// Direction words of the board grid and the neighbour they lead to.

#include <array>
#include <string_view>

namespace sluice {

struct GridPos {
    int x = 0;
    int y = 0;
    bool operator==(const GridPos&) const = default;
};

class TinyUtils {
public:
    // The four edge directions, in the order the board walks them.
    static constexpr std::array<std::string_view, 4> MAP_DIRS_4{"up", "right", "down", "left"};

    // The neighbour of (x, y) in direction dir, one of the four edge words or "up_right",
    // "down_right", "down_left", "up_left" (y grows downwards); any other word gives (x, y).
    GridPos getTransPos(int x, int y, std::string_view dir) const;
};

inline TinyUtils tinyutils;

}  // namespace sluice

#pragma once
// Choosing with arrow keys among things laid out on the screen (buttons, bricks): the nearest one
// in a direction, and the reading order that Tab follows.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/geometry.h"

namespace sluice::platform {

// The index of the point nearest to points[from] in direction (dx, dy) (one of them -1 or 1, the
// other 0): the distance along the way plus twice the distance across it, so one straight ahead
// wins over a closer one aside. Nothing when no point lies ahead.
std::optional<std::size_t> nearestAhead(const std::vector<Vec2>& points, std::size_t from, int dx, int dy);

// The indexes of the points in reading order: rows from the top (points within rowSlack of each
// other's height make one row), each left to right.
std::vector<std::size_t> readingOrder(const std::vector<Vec2>& points, double rowSlack = 12);

}  // namespace sluice::platform

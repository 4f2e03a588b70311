/*
 * Picks a neighbour in an arrow direction and sorts points into rows for reading. Both functions
 * return indexes into the caller's vector and leave the points untouched.
 */
#include "platform/input/spatial_nav.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace sluice::platform {

std::optional<std::size_t> nearestAhead(const std::vector<Vec2>& points, std::size_t from, int dx, int dy) {
    if (from >= points.size()) return std::nullopt;
    std::optional<std::size_t> best;
    double bestScore = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double ox = points[i].x - points[from].x, oy = points[i].y - points[from].y;
        const double along = ox * dx + oy * dy;
        // Points behind, level with or less than one unit ahead of the start are no candidates.
        if (i == from || along < 1) continue;
        // Going right from (0, 0), a point at (100, 0) scores 100 and one at (60, 30) scores 60 +
        // 2 * 30 = 120, so the straight one wins. On equal scores the lower index stays.
        const double score = along + 2 * std::abs(ox * dy - oy * dx);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

std::vector<std::size_t> readingOrder(const std::vector<Vec2>& points, double rowSlack) {
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return points[a].y < points[b].y; });
    // Rows are cut from the top down, each taking what lies within rowSlack of its first point.
    for (auto row = order.begin(); row != order.end();) {
        const double top = points[*row].y;
        // With slack 12, heights 0, 10 and 20 give the rows {0, 10} and {20}: the limit is
        // measured from the row's first point, not from its neighbour.
        const auto end = std::find_if(row, order.end(), [&](std::size_t i) { return points[i].y > top + rowSlack; });
        std::stable_sort(row, end, [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
        row = end;
    }
    return order;
}

}  // namespace sluice::platform

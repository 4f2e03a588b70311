/*
 * Searches a grid of sign positions for the one that hides the least water. For each scale in
 * turn, placeClearSign pairs the candidate centres of both axes, adds up the overlap of the sign's
 * box with the water boxes and keeps the best; the first scale with a place free of water ends the
 * search.
 */
#include "game/screens/clear_sign_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sluice::game {

namespace {

constexpr double kScanStep = 8;

// Boxes apart on both axes give two negative sides whose product would be positive, so both are
// tested before multiplying.
double overlapArea(const platform::Bounds& a, const platform::Bounds& b) {
    const double w = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
    const double h = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    return w > 0 && h > 0 ? w * h : 0;
}

// Candidate centres along one axis: every kScanStep from the first that fits to the last, and
// the preferred one when it fits; the middle alone when the sign is wider than the area.
std::vector<double> centres(double lo, double hi, double half, double preferred) {
    const double first = lo + half, last = hi - half;
    if (first > last) return {(lo + hi) / 2};
    std::vector<double> out;
    for (double c = first; c < last; c += kScanStep) out.push_back(c);
    // The loop stops short of last, so last is added once: from 20 to 80 the centres are 20, 28
    // and so on up to 76, then 80.
    out.push_back(last);
    if (preferred > first && preferred < last) out.push_back(preferred);
    return out;
}

}  // namespace

SignPlace placeClearSign(platform::Vec2 size, const platform::Bounds& area, const std::vector<platform::Bounds>& water,
                         platform::Vec2 preferred) {
    SignPlace best;
    for (const double scale : CLEAR_SIGN_SCALES) {
        const double hw = size.x * scale / 2, hh = size.y * scale / 2;
        // Starting afresh drops the larger scale's result, which covered some water.
        best = {};
        best.scale = scale;
        best.overlap = std::numeric_limits<double>::infinity();
        double bestDistance = std::numeric_limits<double>::infinity();
        for (const double cy : centres(area.yMin, area.yMax, hh, preferred.y)) {
            for (const double cx : centres(area.xMin, area.xMax, hw, preferred.x)) {
                const platform::Bounds sign{cx - hw, cy - hh, cx + hw, cy + hh};
                double covered = 0;
                for (const auto& w : water) covered += overlapArea(sign, w);
                const double distance = std::hypot(cx - preferred.x, cy - preferred.y);
                if (covered < best.overlap || (covered == best.overlap && distance < bestDistance)) {
                    best.centre = {cx, cy};
                    best.overlap = covered;
                    bestDistance = distance;
                }
            }
        }
        if (best.overlap == 0) break;
    }
    return best;
}

}  // namespace sluice::game

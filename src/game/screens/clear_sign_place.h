#pragma once
// Where the clear sign stands, so that it does not hide the water's run.

#include <vector>

#include "platform/core/geometry.h"

namespace sluice::game {

struct SignPlace {
    platform::Vec2 centre;  // content coordinates
    double scale = 1;
    double overlap = 0;  // the area of water the sign still covers
};

// The sign's scales, largest first: the sign shrinks only when no place of the larger size
// leaves the water free.
inline constexpr double CLEAR_SIGN_SCALES[] = {1.0, 0.85, 0.7};

// The place, within area, for a sign of the given size that covers the least of the water
// boxes, at the largest scale that covers none (or at the smallest scale when every place
// covers some); of equally good places the one nearest preferred.
SignPlace placeClearSign(platform::Vec2 size, const platform::Bounds& area, const std::vector<platform::Bounds>& water,
                         platform::Vec2 preferred);

}  // namespace sluice::game

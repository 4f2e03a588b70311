#pragma once
// Places rectangles on a sheet in shelves: the tallest first, each on the first shelf with room
// for it, a new shelf below the last one when none has. Plain and deterministic, and for a few
// dozen frames of two or three heights it wastes little.

#include <optional>
#include <vector>

#include "atlas_image.h"

namespace sluice::atlas {

struct PackSize {
    int width = 0;
    int height = 0;
};

// Positions (top-left corners) of the sizes, in their order, on a sheet of sheetWidth by
// sheetHeight with padding pixels between any two of them (half of it before the first on each
// shelf and above the first shelf); nothing when they do not all fit.
std::optional<std::vector<Rect>> packShelves(const std::vector<PackSize>& sizes, int sheetWidth, int sheetHeight,
                                             int padding);

}  // namespace sluice::atlas

#pragma once
// Whether two levels are the same puzzle: the same walls, doors and open cells, and bricks of the
// same shapes in the same places (codes and wall pictures aside), also when one is the other
// mirrored left to right, top to bottom, or both.

#include <string>

#include "rules/board/grid.h"

namespace sluice::game {

// A text that two levels share exactly when they are the same puzzle up to mirroring.
std::string levelIdentity(const Grid& level);

}  // namespace sluice::game

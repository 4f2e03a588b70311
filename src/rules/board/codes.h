#pragma once
// Tests on map item codes. A code may be absent: a position off the grid, or an entry that was
// never given a code.

#include <optional>

#include "rules/board/rules_constant.h"

namespace sluice::game {

using MapCode = std::optional<int>;

// A wall: any negative code (an absent code is not a wall).
constexpr bool isWall(MapCode v) { return v && *v < 0; }
// Part of a brick: 1..99. The editor offers 1..15, but 16..99 move like bricks too.
constexpr bool isBrick(MapCode v) { return v && *v > 0 && *v < RulesConstant::MAP_ITEM_DOOR; }
// Open path, the only code bricks move into and water runs through.
constexpr bool isRealPath(MapCode v) { return v && *v == RulesConstant::MAP_ITEM_PATH; }
// A cell that shows its floor tile: every brick and path cell, and any other positive code but
// the door (such a code, 500 say, blocks like a wall).
constexpr bool isPath(MapCode v) { return v && *v > 0 && *v != RulesConstant::MAP_ITEM_DOOR; }
// A code with a meaning: from the last wall (-29) up to the path (1000). Files and the stage
// maker give no other code to the board, so nothing downstream sees one without a picture or
// one that overflows when a wall's number is taken from it.
constexpr bool isKnownCode(int v) { return v >= -RulesConstant::MAP_WALL_COUNT && v <= RulesConstant::MAP_ITEM_PATH; }
// Two cells of one brick hold the same code.
constexpr bool isSameBrick(MapCode a, MapCode b) { return a == b; }

}  // namespace sluice::game

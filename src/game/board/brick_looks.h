#pragma once
// How the bricks of a level look beyond their shape: which cells carry a tree (fixed by the
// level, so it looks the same every time it is played) and, in the "Distinct" brick style,
// each brick's own colour and symbol.

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/core/geometry.h"
#include "rules/board/grid.h"

namespace sluice::game {

// The brick styles a player can choose ("Settings.Bricks").
enum class BrickStyle { Classic, Distinct };
inline constexpr std::string_view BRICKS_KEY = "Settings.Bricks";
inline constexpr std::string_view BRICKS_CLASSIC = "Classic";
inline constexpr std::string_view BRICKS_DISTINCT = "Distinct";
// The stored choice; Classic when unset or unknown.
BrickStyle brickStyleSetting();

// A seed made from a level's size and codes: the same level always gives the same seed.
uint32_t decorationSeed(const Grid& grid);
// Whether the brick cell (x, y) carries a tree, from the seed: about one cell in two.
bool treeAt(uint32_t seed, int x, int y);

// Colours safe for colour-blind players (after Okabe and Ito's), light enough to stand out
// from the path; each has its own symbol drawn on the bricks of that colour.
inline constexpr int DISTINCT_COLOURS = 7;
platform::Color distinctColour(int index);

// A colour index for every brick code of the grid such that no two bricks that touch (side by
// side or corner to corner) share one; while the level has no more bricks than colours, every
// brick gets its own, so they stay apart however they are moved.
std::map<int, int> distinctColouring(const Grid& grid);

}  // namespace sluice::game

#pragma once
// Each stage's board is drawn in the season of its stage: its own hedges, path and the ground
// around the board. The meadow's pictures carry the plain names (and are the ones the atlas
// packs); every other season keeps the same names in a folder, or with a suffix, of its own.

#include <string>
#include <string_view>

namespace sluice::game {

inline constexpr int SEASON_COUNT = 5;

// The season (1 to 5) of a board style; a style without one of its own is drawn like the
// default style.
int seasonOf(int style);
// The name below texture/ of the wall picture `name` ("wall_top") in the season of style.
std::string seasonWallPicture(std::string_view name, int style);
// The name below texture/ of the floor tile in the season of style.
std::string seasonFloorTile(int style);
// The resource name of the ground shown around the board in the season of style.
std::string seasonBackdrop(int style);

}  // namespace sluice::game

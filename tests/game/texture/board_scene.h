#pragma once
// Lays the board's pictures out the way the board draws a level, from a grid, a style and a
// water list: floor tiles at the back, then every cell (wall picture, or brick quarters tinted
// with the style, perhaps a tree, and their outlines over it), the door channels, and the
// water on top. Used to look at the pictures together and to check how they join once the
// engine has drawn them.

#include <functional>
#include <vector>

#include "platform/display/group.h"
#include "rules/board/grid.h"
#include "rules/board/tinyutils.h"

namespace sluice::game::texturetest {

struct BoardScene {
    Grid grid;
    int style = 5;                       // row of STAGE_COLORS, 1..6
    std::vector<GridPos> water;          // positions showing water, doors included
    std::function<bool(int x, int y)> tree = [](int, int) { return false; };
    // The pictures are read from here ("texture/" + name + ".png" below it).
    std::string resources;
};

// Adds the scene's pictures to layer, the board's top-left corner at the layer's origin.
// False when a picture is missing.
bool composeBoard(platform::Group& layer, const BoardScene& scene);

}  // namespace sluice::game::texturetest

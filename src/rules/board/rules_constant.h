#pragma once
// Fixed values of the grid, its map item codes and the level set: what the rules, the level
// files and the solver agree on. The game adds its own (modes, colours) in Constant.

#include <array>
#include <string_view>

namespace sluice {

struct RulesConstant {
    static constexpr int MAP_MAX_WIDTH = 8;        // columns of the grid
    static constexpr int MAP_MAX_HEIGHT = 10;      // rows of the grid
    static constexpr int MAP_CELL_SIZE = 80;       // edge of one cell in content pixels
    static constexpr int MAP_CELL_HALFSIZE = 40;   // half a cell
    static constexpr int STAGE_COUNT = 5;          // stages
    static constexpr int LEVEL_COUNT = 20;         // levels per stage
    static constexpr int GAME_LEVEL_COUNT = STAGE_COUNT * LEVEL_COUNT;  // levels in the game

    // Map item codes of one cell.
    static constexpr int MAP_ITEM_NULL = 0;       // empty: nothing drawn, blocks bricks and water
    static constexpr int MAP_ITEM_BRICK_1 = 1;    // first brick code
    static constexpr int MAP_ITEM_BRICK_15 = 15;  // last brick code the editor offers
    static constexpr int MAP_ITEM_DOOR = 100;     // a door in row 1 or in the last used row
    static constexpr int MAP_ITEM_PATH = 1000;    // open path: bricks move and water runs only here
    static constexpr int MAP_ITEM_WALL = -1;      // first wall code
    static constexpr int MAP_WALL_COUNT = 29;

    // Wall codes -1..-29; code -n shows the picture MAP_WALL_PIC[n - 1].
    static constexpr std::array<int, MAP_WALL_COUNT> MAP_WALL = [] {
        std::array<int, MAP_WALL_COUNT> codes{};
        for (int i = 0; i < MAP_WALL_COUNT; ++i) codes[i] = -(i + 1);
        return codes;
    }();
    static constexpr std::array<std::string_view, MAP_WALL_COUNT> MAP_WALL_PIC{
        "wall_top",      "wall_bottom",   "wall_left",    "wall_right",      "wall_lt",
        "wall_rt",       "wall_rb",       "wall_lb",      "wall_c_lt",       "wall_c_rt",
        "wall_c_rb",     "wall_c_lb",     "wall_c_top",   "wall_c_left",     "wall_c_right",
        "wall_c_bottom", "wall_cd_top",   "wall_cd_left", "wall_cd_right",   "wall_cd_bottom",
        "wall_top_c",    "wall_bottom_c", "wall_left_c",  "wall_right_c",    "wall_top_c_r",
        "wall_bottom_c_r", "wall_left_c_r", "wall_right_c_r", "wall_single"};
};

}  // namespace sluice

#pragma once
// Fixed values of the board and of the game's structure, reached as constant.MAP_CELL_SIZE and
// so on, or as Constant::MAP_CELL_SIZE where a constant expression is needed.

#include <array>
#include <string_view>

#include "platform/core/geometry.h"

namespace sluice {

struct Constant {
    static constexpr int MAP_MAX_WIDTH = 8;        // columns of the grid
    static constexpr int MAP_MAX_HEIGHT = 10;      // rows of the grid
    static constexpr int MAP_CELL_SIZE = 80;       // edge of one cell in content pixels
    static constexpr int MAP_CELL_HALFSIZE = 40;   // half a cell
    static constexpr int STAGE_COUNT = 5;          // stages
    static constexpr int LEVEL_COUNT = 20;         // levels per stage
    static constexpr int DEFAULT_TIME_LIMIT = 60;  // seconds; cap of the reported clear time
    static constexpr std::string_view MAP_MODE_EDITMODE = "Edit Mode";
    static constexpr std::string_view MAP_MODE_PLAYMODE = "Play Mode";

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

    // Brick tint and door channel colour of each style (row s - 1 for style s), RGBA 0..255.
    struct StageColor {
        platform::Color brickColor;
        platform::Color doorColor;
    };
    static constexpr std::array<StageColor, 6> STAGE_COLORS{{
        {{255, 255, 80, 255}, {46, 22, 37, 255}},
        {{211, 198, 255, 255}, {46, 22, 37, 255}},
        {{255, 255, 80, 255}, {46, 22, 37, 255}},
        {{255, 255, 255, 255}, {46, 22, 37, 255}},
        {{129, 145, 153, 255}, {46, 22, 37, 255}},
        {{200, 200, 200, 255}, {46, 22, 37, 255}},
    }};
};

inline constexpr Constant constant{};

}  // namespace sluice

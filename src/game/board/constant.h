#pragma once
// Fixed values of the board and of the game's structure, reached as constant.MAP_CELL_SIZE and
// so on, or as Constant::MAP_CELL_SIZE where a constant expression is needed. The grid's codes
// and sizes come from the rules; the game adds its modes and colours.

#include <array>
#include <string_view>

#include "platform/core/geometry.h"
#include "rules/board/rules_constant.h"

namespace sluice {

struct Constant : RulesConstant {
    static constexpr std::string_view MAP_MODE_EDITMODE = "Edit Mode";
    static constexpr std::string_view MAP_MODE_PLAYMODE = "Play Mode";

    // Brick tint and door channel colour of each style (row s - 1 for style s), RGBA 0..255.
    struct StageColor {
        platform::Color brickColor;
        platform::Color doorColor;
    };
    static constexpr std::array<StageColor, 6> STAGE_COLORS{{
        {{255, 255, 80, 255}, {46, 22, 37, 255}},
        {{211, 198, 255, 255}, {46, 22, 37, 255}},
        {{255, 186, 110, 255}, {46, 22, 37, 255}},
        {{255, 255, 255, 255}, {46, 22, 37, 255}},
        {{190, 206, 230, 255}, {46, 22, 37, 255}},
        {{200, 200, 200, 255}, {46, 22, 37, 255}},
    }};
};

inline constexpr Constant constant{};

}  // namespace sluice

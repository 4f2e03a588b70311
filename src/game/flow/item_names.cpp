#include "game/flow/item_names.h"

#include <array>
#include <string_view>

#include "rules/board/codes.h"

namespace sluice::game {
namespace {

// In the order of the wall codes -1..-29. Each piece is named by the ground it faces: an edge
// faces open ground on one side, a corner only across a diagonal, an end is the tip of a wall
// that goes on the other way, a T is where a wall meets another.
constexpr std::array<std::string_view, RulesConstant::MAP_WALL_COUNT> kWallNames{
    "Top edge",          "Bottom edge",        "Left edge",          "Right edge",
    "Top-left corner",   "Top-right corner",   "Bottom-right corner", "Bottom-left corner",
    "Round top-left",    "Round top-right",    "Round bottom-right", "Round bottom-left",
    "Lower end",         "Right end",          "Left end",           "Upper end",
    "Across",            "Up and down",        "Solid",              "Crossing",
    "T down",            "T up",               "T right",            "T left",
    "Top edge T",        "Bottom edge T",      "Left edge T",        "Right edge T",
    "Pillar"};

}  // namespace

std::string wallPieceName(int code) {
    if (code >= 0 || code < -RulesConstant::MAP_WALL_COUNT) return {};
    return std::string(kWallNames[static_cast<std::size_t>(-code - 1)]);
}

std::string itemName(int code) {
    if (code == RulesConstant::MAP_ITEM_NULL) return "Empty";
    if (code == RulesConstant::MAP_ITEM_PATH) return "Path";
    if (code == RulesConstant::MAP_ITEM_DOOR) return "Door";
    if (isBrick(code)) return "Brick " + std::to_string(code);
    if (const std::string wall = wallPieceName(code); !wall.empty()) return "Wall: " + wall;
    // Any other code shows a floor tile and blocks like a wall.
    return "Blocker " + std::to_string(code);
}

}  // namespace sluice::game

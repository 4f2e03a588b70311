#pragma once
// Shared by the board picture tests: where the build put the rendered pictures and the atlas,
// and the picture names and full sizes the board expects.

#include <string>
#include <vector>

#include "game/board/constant.h"
#include "platform/core/core_test_support.h"

namespace sluice::game::texturetest {

using platform::Color;
using platform::coretest::closeTo;
using platform::coretest::Picture;

inline std::string buildRes(const std::string& name) { return std::string(SLUICE_BUILD_RES) + "/" + name; }
inline Picture loadTexture(const std::string& name) { return Picture::load(buildRes("texture/" + name + ".png")); }

inline const std::vector<std::string>& quarterNames() {
    static const std::vector<std::string> names{"lt", "t", "l", "ltc", "c", "rt", "r", "rtc", "rb", "b", "rbc", "lb", "lbc"};
    return names;
}

inline std::vector<std::string> wallNames() { return {Constant::MAP_WALL_PIC.begin(), Constant::MAP_WALL_PIC.end()}; }

struct Size {
    int width;
    int height;
    bool operator==(const Size&) const = default;
};

// The full size of a board picture, by its name.
inline Size fullSizeOf(const std::string& name) {
    if (name.starts_with("tree_")) return {60, 94};
    if (name.starts_with("wall_") || name.starts_with("bgbrick_") || name == "water" || name == "water_door") return {80, 80};
    return {40, 40};
}

}  // namespace sluice::game::texturetest

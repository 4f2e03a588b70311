/*
 * Checks that each direction word moves a cell by one step, diagonals included, with y growing
 * downwards: up takes (4,5) to (4,4).
 */
#include <gtest/gtest.h>

#include "rules/board/tinyutils.h"

namespace sluice {
namespace {

TEST(TinyUtils, DirectionWords) {
    EXPECT_EQ(TinyUtils::MAP_DIRS_4, (std::array<std::string_view, 4>{"up", "right", "down", "left"}));
    struct Case {
        const char* dir;
        GridPos expected;
    } cases[] = {{"up", {4, 4}},       {"up_right", {5, 4}},  {"right", {5, 5}}, {"down_right", {5, 6}},
                 {"down", {4, 6}},     {"down_left", {3, 6}}, {"left", {3, 5}},  {"up_left", {3, 4}},
                 {"sideways", {4, 5}}, {"", {4, 5}}};
    // An unknown word such as sideways leaves the cell where it was.
    for (const auto& c : cases) EXPECT_EQ(tinyutils.getTransPos(4, 5, c.dir), c.expected) << c.dir;
}

}  // namespace
}  // namespace sluice

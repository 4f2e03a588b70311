/*
 * Pins the board limits, level total, mode names and some stage colours to literal values, then
 * compares the brick colours of the stages pair by pair.
 */
#include <gtest/gtest.h>

#include "game/board/constant.h"

namespace sluice {
namespace {

TEST(Constants, BoardAndGameStructureAndStyleColours) {
    // Checked while compiling, so a wider board or larger cell stops the build instead of failing
    // a run.
    static_assert(Constant::MAP_MAX_WIDTH * Constant::MAP_CELL_SIZE == 640);
    EXPECT_EQ(constant.MAP_MAX_HEIGHT, 10);
    EXPECT_EQ(constant.MAP_CELL_HALFSIZE * 2, constant.MAP_CELL_SIZE);
    // Only the product is held; the replay test plays levels 1 to 100.
    EXPECT_EQ(constant.STAGE_COUNT * constant.LEVEL_COUNT, 100);
    EXPECT_EQ(constant.MAP_MODE_EDITMODE, "Edit Mode");
    EXPECT_EQ(constant.MAP_MODE_PLAYMODE, "Play Mode");
    EXPECT_EQ(Constant::STAGE_COLORS[1].brickColor, (platform::Color{211, 198, 255, 255}));
    EXPECT_EQ(Constant::STAGE_COLORS[4].brickColor, (platform::Color{190, 206, 230, 255}));
    EXPECT_EQ(Constant::STAGE_COLORS[5].doorColor, (platform::Color{46, 22, 37, 255}));
    // Every stage has bricks of its own colour.
    for (int a = 0; a < constant.STAGE_COUNT; ++a) {
        // Starting at a + 1 meets each pair once and never compares a stage with itself.
        for (int b = a + 1; b < constant.STAGE_COUNT; ++b) {
            EXPECT_NE(Constant::STAGE_COLORS[static_cast<size_t>(a)].brickColor, Constant::STAGE_COLORS[static_cast<size_t>(b)].brickColor)
                << "stages " << a + 1 << " and " << b + 1;
        }
    }
}

}  // namespace
}  // namespace sluice

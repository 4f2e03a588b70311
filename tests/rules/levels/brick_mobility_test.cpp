#include <gtest/gtest.h>

#include "rules/board/grid_text.h"
#include "rules/levels/brick_mobility.h"
#include "rules/levels/generator.h"

namespace sluice::game {
namespace {

using testing::gridFromRows;
using Codes = std::vector<int>;

// Brick 1 clears the level with one drag to the left; brick 2, of the same shape, sits in a
// pocket of walls for good.
const std::vector<std::string_view> POCKET = {
    "####D#",
    "####.#",
    "#2#.1#",
    "####.#",
    "####D#",
};

TEST(BrickMobility, FindsTheBricksThatNoPositionLetsMove) {
    const struct {
        const char* name;
        Grid level;
        Codes immovable;
    } cases[] = {
        {"every brick moves", tutorialLevel(), {}},
        {"a brick in a pocket, another of its shape free", gridFromRows(POCKET), {2}},
        // Brick 3 is held by brick 1 alone, and the one drag of brick 1 clears the level: play
        // ends before brick 3 could move.
        {"free only once the level is cleared", gridFromRows({"##D##", "#.13#", "##D##"}), {3}},
        // Brick 2 waits for brick 1 to step aside, which does not clear the level while brick 3
        // holds the water.
        {"free after another brick moved",
         gridFromRows({"#D#####", "#.#####", "#3.12##", "#.#####", "#D#####"}),
         {}},
        {"a level cleared before any drag", gridFromRows({"#D##", "#.1#", "#D##"}), {1}},
        // A board the generator once made: brick 1 has a wall over, under and left of it and
        // beside its top cell, while the level takes five drags of the others.
        {"a generated board", gridFromRows({"###D##", "#1#..#", "#1...#", "##24.#", "##255#", "##355#", "####D#"}), {1}},
    };
    for (const auto& c : cases) {
        const auto found = immovableBricks(c.level);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(*found, c.immovable) << c.name;
    }
}

TEST(BrickMobility, SaysNothingWhenTheSearchEndsBeforeItCanTell) {
    EXPECT_EQ(immovableBricks(gridFromRows(POCKET), {.maxStates = 1}), std::nullopt);
    // Once every brick has moved, the limit does not matter.
    EXPECT_EQ(immovableBricks(tutorialLevel(), {.maxStates = 1}), Codes{});
}

}  // namespace
}  // namespace sluice::game

// Draws levels from the board's pictures through the engine's renderer, as a player would see
// them, saves the result as board_preview.png at the top of the build tree (to look at after a
// change of the art), and checks what the eye would: one colour inside a brick, the style's tint.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/texture/board_scene.h"
#include "game/texture/texture_test_support.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "rules/board/clear.h"
#include "rules/board/walls.h"

namespace sluice::game {
namespace {

using namespace texturetest;

// Rows of a level: W wall (its picture chosen by the wall table), D door, . open path,
// 1-9 brick codes, space empty.
Grid gridFrom(const std::vector<std::string>& rows) {
    Grid grid;
    grid.setHeight(static_cast<int>(rows.size()));
    grid.setWidth(static_cast<int>(rows.front().size()));
    for (int y = 1; y <= grid.height(); ++y) {
        for (int x = 1; x <= grid.width(); ++x) {
            const char c = rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)];
            grid.set(x, y, c == 'W' ? -1 : c == 'D' ? Constant::MAP_ITEM_DOOR : c == '.' ? Constant::MAP_ITEM_PATH
                           : c >= '1' && c <= '9' ? c - '0' : 0);
        }
    }
    Grid walled = grid;
    for (int y = 1; y <= grid.height(); ++y) {
        for (int x = 1; x <= grid.width(); ++x) {
            if (isWall(grid.get(x, y))) walled.set(x, y, wallCodeFor(grid, x, y));
        }
    }
    return walled;
}

// A cleared level with every brick shape: a single cell (1, 6), two cells (2), an L (3), a
// two-cell column (7), a 2 by 2 block (4), a U (5); inner walls of several kinds; the water of
// the flood from the bottom door to the top door.
const std::vector<std::string> LEVEL{
    "WWWWWDWW",
    "W1.22..W",
    "W..W7.WW",
    "W3..7..W",
    "W33.WW.W",
    "W...44.W",
    "W5.544.W",
    "W555W..W",
    "W...W.6W",
    "WWWWWDWW",
};

// A 6 by 6 ring with walls leaving it and standing free: junctions, thin walls, caps, corners.
const std::vector<std::string> RING{
    "WWWWWW",
    "W..W.W",
    "W.WW.W",
    "W....W",
    "WW..WW",
    "WWWWWW",
};

constexpr int CANVAS_W = 1920;
constexpr int CANVAS_H = 1200;

platform::Group& layerAt(platform::Runtime& rt, double x, double y) {
    auto* layer = rt.stage().add<platform::Group>();
    layer->x = x;
    layer->y = y;
    return *layer;
}

TEST(BoardPreview, LevelsDrawnFromThePicturesLookWhole) {
    platform::Runtime rt(platform::RuntimeOptions{CANVAS_W, CANVAS_H});
    auto* background = rt.stage().add<platform::Rect>(CANVAS_W, CANVAS_H);
    background->x = CANVAS_W / 2.0;
    background->y = CANVAS_H / 2.0;
    background->color = {32, 42, 52, 255};

    BoardScene level;
    level.grid = gridFrom(LEVEL);
    level.resources = SLUICE_BUILD_RES;
    const ClearResult clear = checkClear(level.grid);
    ASSERT_TRUE(clear.cleared);
    level.water = clear.water;
    // Trees where they leave the checked parts of the bricks below free.
    level.tree = [](int x, int y) {
        const GridPos p{x, y};
        return p == GridPos{2, 2} || p == GridPos{2, 4} || p == GridPos{5, 3} || p == GridPos{3, 8} || p == GridPos{7, 9};
    };

    // The level in the first style and in the last (the default, and the darkest tint).
    level.style = 1;
    ASSERT_TRUE(composeBoard(layerAt(rt, 40, 200), level));
    level.style = 5;
    ASSERT_TRUE(composeBoard(layerAt(rt, 720, 200), level));

    BoardScene ring;
    ring.grid = gridFrom(RING);
    ring.resources = SLUICE_BUILD_RES;
    ring.style = 4;
    ASSERT_TRUE(composeBoard(layerAt(rt, 1400, 200), ring));

    // Each style's single brick and tree, over the floor tile the board uses; the stage floor
    // variants below them.
    for (int style = 1; style <= 5; ++style) {
        BoardScene one;
        one.grid = gridFrom({"1"});
        one.resources = SLUICE_BUILD_RES;
        one.style = style;
        one.tree = [](int, int) { return true; };
        ASSERT_TRUE(composeBoard(layerAt(rt, 1400 + (style - 1) * 96, 800), one));
        auto* floor = platform::newImage(layerAt(rt, 1400 + (style - 1) * 96, 920),
                                         buildRes("texture/bgbrick_" + std::to_string(style) + ".png"));
        ASSERT_NE(floor, nullptr);
        floor->x = floor->y = 40;
    }

    auto renderer = platform::Renderer::createOffscreen(CANVAS_W, CANVAS_H);
    ASSERT_NE(renderer, nullptr);
    renderer->render(rt);
    const std::string path = (std::filesystem::path(SLUICE_BUILD_RES).parent_path() / "board_preview.png").string();
    ASSERT_TRUE(renderer->savePNG(path));
    std::printf("board preview: %s\n", path.c_str());
    const Picture shot = Picture::load(path);
    ASSERT_TRUE(shot.valid());

    // The body of a brick is one colour: the light grey of the picture times the tint.
    const Color bodyGrey = loadTexture("c").at(20, 20);
    for (int style : {1, 5}) {
        SCOPED_TRACE(style);
        const int ox = style == 1 ? 40 : 720, oy = 200;
        const Color tint = Constant::STAGE_COLORS[static_cast<size_t>(style - 1)].brickColor;
        const Color body{static_cast<uint8_t>(bodyGrey.r * tint.r / 255), static_cast<uint8_t>(bodyGrey.g * tint.g / 255),
                         static_cast<uint8_t>(bodyGrey.b * tint.b / 255), 255};
        const auto uniform = [&](int x0, int y0, int x1, int y1) {
            return shot.count(ox + x0, oy + y0, ox + x1, oy + y1, [&](Color c) { return !closeTo(c, body, 3); });
        };
        // Across the middle of the 2 by 2 block (cells 5..6, 6..7), where four quarters of
        // four cells meet, and across the joint of the two-cell brick (cells 4..5, 2).
        EXPECT_EQ(uniform(400 - 25, 480 - 25, 400 + 25, 480 + 25), 0);
        EXPECT_EQ(uniform(320 - 20, 100, 320 + 20, 120), 0);
        // In the L (cells (2, 4), (2, 5), (3, 5)): across the joint of its column, and across
        // the corner cell next to the inner corner.
        EXPECT_EQ(uniform(100, 305, 140, 335), 0);
        EXPECT_EQ(uniform(100, 345, 145, 375), 0);
    }
}

}  // namespace
}  // namespace sluice::game

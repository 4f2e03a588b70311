// How cells draw themselves: quarter pictures, trees, floor tiles, labels, the stacking order.

#include "board_fixture.h"

#include <algorithm>
#include <limits>

#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"
#include "platform/runtime/random.h"
#include "game/board/game_texture.h"

namespace sluice::game::testing {
namespace {

std::vector<std::string> quarters(const Board& b, int x, int y) {
    std::vector<std::string> names;
    for (auto* p : b.cellAt(x, y)->pic) {
        auto* img = dynamic_cast<platform::Image*>(p);
        names.push_back(img ? img->source : "");
    }
    return names;
}
std::vector<std::string> tex(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(std::string("texture/") + n + ".png");
    return out;
}

TEST_F(BoardTest, QuarterPicturesFollowTheNeighbours) {
    setLevel({{W, W, W, W, W, W},
              {W, 1, W, 2, 2, W},
              {W, W, 3, W, 4, 4},
              {W, W, 3, 3, 4, 4},
              {W, 5, 6, W, W, W}});
    EXPECT_EQ(quarters(*board, 2, 2), tex({"lt", "rt", "rb", "lb"}));
    EXPECT_EQ(quarters(*board, 4, 2), tex({"lt", "t", "b", "lb"}));
    EXPECT_EQ(quarters(*board, 5, 2), tex({"t", "rt", "rb", "b"}));
    // An L: the corner cell (3, 4) has a cell above and one to its right.
    EXPECT_EQ(quarters(*board, 3, 4)[1], "texture/rtc.png");
    // A 2 by 2 block: each cell shows "c" in the quarter facing the middle.
    EXPECT_EQ(quarters(*board, 5, 3)[2], "texture/c.png");
    EXPECT_EQ(quarters(*board, 6, 3)[3], "texture/c.png");
    EXPECT_EQ(quarters(*board, 5, 4)[1], "texture/c.png");
    EXPECT_EQ(quarters(*board, 6, 4)[0], "texture/c.png");
    // Different codes side by side are separate bricks.
    EXPECT_EQ(quarters(*board, 2, 5), tex({"lt", "rt", "rb", "lb"}));
    EXPECT_EQ(quarters(*board, 3, 5), tex({"lt", "rt", "rb", "lb"}));
    // Quarters sit 20 pixels off the centre towards their corner.
    auto* q3 = board->cellAt(2, 2)->pic[2];
    EXPECT_EQ(q3->x, 20);
    EXPECT_EQ(q3->y, 20);
    // Walls are one picture by code, in the hedge of the style's season.
    EXPECT_EQ(dynamic_cast<platform::Image*>(board->cellAt(1, 1)->pic[0])->source, "texture/stage_5/wall_top.png");
}

std::string sourceOf(const platform::DisplayObject* object) {
    const auto* image = dynamic_cast<const platform::Image*>(object);
    return image ? image->source : "";
}

// Each stage draws its board in its own season: hedges, path tiles and the door channels'
// walls; the meadow's pictures carry the plain names. A style without a season of its own
// is drawn like the default style.
TEST_F(BoardTest, EachStyleDrawsTheHedgesAndPathOfItsSeason) {
    const struct {
        int style;
        const char* wall;
        const char* floor;
    } cases[] = {
        {1, "texture/wall_left.png", "texture/bgbrick_1.png"},
        {2, "texture/stage_2/wall_left.png", "texture/bgbrick_2.png"},
        {3, "texture/stage_3/wall_left.png", "texture/bgbrick_3.png"},
        {4, "texture/stage_4/wall_left.png", "texture/bgbrick_4.png"},
        {5, "texture/stage_5/wall_left.png", "texture/bgbrick_5.png"},
        {6, "texture/stage_5/wall_left.png", "texture/bgbrick_5.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Board::setStyle(c.style);
        setLevel({{-3, D, -4},
                  {-3, P, -4},
                  {-3, D, -4}});
        EXPECT_EQ(sourceOf(board->cellAt(1, 2)->pic[0]), c.wall);
        EXPECT_EQ(sourceOf(board->cellAt(2, 2)->bgBrick), c.floor);
        EXPECT_TRUE(board->cellAt(2, 2)->bgBrick->isVisible);
        // The channel beyond the top door runs between walls of the same hedge.
        const platform::Group* channel = board->cellAt(2, 1)->topself;
        ASSERT_NE(channel, nullptr);
        int walls = 0;
        for (const auto& child : channel->children()) walls += sourceOf(child.get()) == c.wall ? 1 : 0;
        EXPECT_EQ(walls, 7);
    }
    // The floor tiles stay at the back of the board, behind its backdrop.
    EXPECT_EQ(board->child(80)->id, "backdrop");
}

// Every brick's edge lies over its tree or symbol, quarter by quarter as the brick's own
// quarters; the middle of a shape has none.
TEST_F(BoardTest, BrickOutlinesLieOverTheirDecorations) {
    Board::setStyle(3);
    setLevel({{W, W, W, W},
              {W, 1, 1, W},
              {W, 1, 1, W},
              {W, W, W, W}});
    for (int x = 2; x <= 3; ++x) {
        for (int y = 2; y <= 3; ++y) {
            Cell* cell = board->cellAt(x, y);
            cell->resetItem(MapCode(1), true);
            ASSERT_NE(cell->tree, nullptr);
            const auto treeAt = cell->view->indexOf(cell->tree);
            for (size_t q = 0; q < 4; ++q) {
                const std::string quarter = sourceOf(cell->pic[q]);
                if (quarter == "texture/c.png") {
                    EXPECT_EQ(cell->outline[q], nullptr);
                    continue;
                }
                ASSERT_NE(cell->outline[q], nullptr) << x << "," << y << " quarter " << q + 1;
                EXPECT_EQ(sourceOf(cell->outline[q]), "texture/outline_" + quarter.substr(8));
                EXPECT_GT(cell->view->indexOf(cell->outline[q]), treeAt);
                EXPECT_EQ(cell->outline[q]->x, cell->pic[q]->x);
                EXPECT_EQ(cell->outline[q]->y, cell->pic[q]->y);
                EXPECT_EQ(cell->outline[q]->color, (platform::Color{255, 186, 110, 255}));
            }
        }
    }
    // A redraw as path takes the edges away with the brick.
    board->cellAt(2, 2)->resetItem(MapCode(P));
    for (const auto* line : board->cellAt(2, 2)->outline) EXPECT_EQ(line, nullptr);
}

// Files never bring such codes, but a wall without a picture of its own, even the lowest int,
// draws the single block.
TEST_F(BoardTest, AWallBeyondThePicturesDrawsTheSingleBlock) {
    setLevel({{-30, std::numeric_limits<int>::min(), -29}});
    for (int x = 1; x <= 3; ++x) {
        const auto* wall = dynamic_cast<platform::Image*>(board->cellAt(x, 1)->pic[0]);
        ASSERT_NE(wall, nullptr) << x;
        EXPECT_EQ(wall->source, "texture/stage_5/wall_single.png") << x;
    }
}

TEST_F(BoardTest, StyleTintsBricksAndPicksTheTree) {
    Board::setStyle(2);
    setLevel({{W, W, W},
              {W, 1, W},
              {W, W, W}});
    Cell* cell = board->cellAt(2, 2);
    cell->resetItem(MapCode(1), true);
    EXPECT_EQ(cell->pic[0]->color, (platform::Color{211, 198, 255, 255}));
    ASSERT_NE(cell->tree, nullptr);
    EXPECT_EQ(dynamic_cast<platform::Image*>(cell->tree)->source, "texture/tree_2.png");
    cell->resetItem(MapCode(1), false);
    EXPECT_EQ(cell->tree, nullptr);
}

// A tree never covers another brick: it reaches into the cell above only when that cell is
// part of its own brick, and otherwise shrinks to stand inside its cell.
TEST_F(BoardTest, TreesStayOnTheirOwnBrick) {
    setLevel({{W, 2, W},
              {W, 1, W},
              {W, 1, W}});
    Cell* top = board->cellAt(2, 2);
    Cell* bottom = board->cellAt(2, 3);
    top->resetItem(MapCode(1), true);
    bottom->resetItem(MapCode(1), true);
    ASSERT_NE(top->tree, nullptr);
    ASSERT_NE(bottom->tree, nullptr);
    EXPECT_EQ(bottom->tree->y, -24) << "the cell above is its own brick";
    EXPECT_EQ(bottom->tree->xScale, 1);
    EXPECT_EQ(top->tree->y, 0) << "brick 2 lies above";
    EXPECT_LT(top->tree->yScale * top->tree->height(), 80 - 8);
}

TEST_F(BoardTest, TreesComeFromTheLevelNotFromChance) {
    setLevel({{1, 2, 3, 4, 5, 6, 7, 8},
              {9, 10, 11, 12, 13, 14, 15, 16},
              {17, 18, 19, 20, 21, 22, 23, 24},
              {25, 26, 27, 28, 29, 30, 31, 32}});
    const auto trees = [&] {
        std::vector<bool> out;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 4; ++y) out.push_back(board->cellAt(x, y)->tree != nullptr);
        }
        return out;
    };
    const std::vector<bool> first = trees();
    const long count = std::count(first.begin(), first.end(), true);
    EXPECT_GT(count, 4);
    EXPECT_LT(count, 28);
    platform::Random::instance().seed(12345);
    board->updateMap();
    EXPECT_EQ(trees(), first);
}

TEST_F(BoardTest, EditModeShowsEveryFloorTileAndCodeAndNoTrees) {
    setLevel({{W, 1, P},
              {D, 1, 0}});
    board->mode = "Edit Mode";
    board->updateMap();
    for (int x = 1; x <= 3; ++x) {
        for (int y = 1; y <= 2; ++y) {
            Cell* c = board->cellAt(x, y);
            EXPECT_TRUE(c->bgBrick->isVisible) << x << "," << y;
            EXPECT_TRUE(c->lblItem->isVisible);
            EXPECT_EQ(c->tree, nullptr);
        }
    }
    EXPECT_EQ(board->cellAt(1, 2)->lblItem->text(), "100");
    board->mode = "Play Mode";
    board->updateMap();
    EXPECT_FALSE(board->cellAt(1, 2)->bgBrick->isVisible) << "doors show no floor tile in play";
    EXPECT_FALSE(board->cellAt(1, 1)->bgBrick->isVisible) << "nor walls";
    EXPECT_TRUE(board->cellAt(3, 1)->bgBrick->isVisible);
    EXPECT_FALSE(board->cellAt(3, 1)->lblItem->isVisible);
}

TEST_F(BoardTest, CellsBeyondTheUsedSizeAreHiddenWithTheirFloorTiles) {
    setLevel({{P, P, P},
              {P, P, P}});
    EXPECT_TRUE(board->cellAt(3, 2)->view->isVisible);
    EXPECT_FALSE(board->cellAt(4, 1)->view->isVisible);
    EXPECT_FALSE(board->cellAt(1, 3)->bgBrick->isVisible);
    board->setMapWidth(-1);
    board->updateMap();
    EXPECT_FALSE(board->cellAt(1, 1)->view->isVisible);
}

TEST_F(BoardTest, StackingOrderFloorTilesBackdropThenCellsInColumnOrder) {
    setLevel({{P, 1}, {P, P}});
    // 80 floor tiles first, then the backdrop, then the 80 views column by column.
    ASSERT_GE(board->numChildren(), 161u);
    for (size_t i = 0; i < 80; ++i) EXPECT_EQ(board->child(i)->typeName(), std::string("image")) << i;
    EXPECT_EQ(board->child(80)->id, "backdrop");
    EXPECT_EQ(board->child(81), board->cellAt(1, 1)->view);
    EXPECT_EQ(board->child(82), board->cellAt(1, 2)->view);
    EXPECT_EQ(board->child(91), board->cellAt(2, 1)->view);
    EXPECT_EQ(board->child(160), board->cellAt(8, 10)->view);
}

TEST_F(BoardTest, DoorChannelsAndTheDoorsRecordedWhenDrawn) {
    setLevel({{W, D, W},
              {W, P, W},
              {W, P, W},
              {W, P, W},
              {W, D, W}});
    EXPECT_EQ(board->topDoor(), (GridPos{2, 1}));
    EXPECT_EQ(board->bottomDoor(), (GridPos{2, 5}));
    ASSERT_NE(board->cellAt(2, 1)->topself, nullptr);
    ASSERT_NE(board->cellAt(2, 5)->bottomself, nullptr);
    // Seven lengths of bed, six of still water, the layer for the running water, the gate and
    // fourteen walls; the last walls 560 below the bottom door's centre.
    EXPECT_EQ(board->cellAt(2, 5)->bottomself->numChildren(), 29u);
    EXPECT_EQ(board->cellAt(2, 5)->bottomself->child(28)->y, 560);
    EXPECT_EQ(board->cellAt(2, 5)->bottomself->child(28)->x, 80);
    EXPECT_NE(board->gate(), nullptr);
    EXPECT_NE(board->channelWaterLayer(true), nullptr);
    // One row more and the bottom door is a door of neither kind: the board has no bottom door
    // left, and no water can run to the old one.
    board->setMapHeight(6);
    board->updateMap();
    EXPECT_FALSE(board->isBottomDoor(2, 5));
    EXPECT_EQ(board->cellAt(2, 5)->bottomself, nullptr);
    EXPECT_EQ(board->bottomDoor(), std::nullopt);
    EXPECT_EQ(board->gate(), nullptr);
}

}  // namespace
}  // namespace sluice::game::testing

namespace sluice::game::testing {
namespace {

TEST_F(BoardTest, AtlasSpritesShowTheNamedFrame) {
    ASSERT_NE(board->imageSheet, nullptr);
    platform::Sprite* wall = board->getSprite2("wall_top", rt_->stage());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(static_cast<int>(wall->frame()), *game_texture.getFrameIndex("wall_top"));
    EXPECT_EQ(wall->width(), 80);
    EXPECT_EQ(board->getSprite2("no_such_frame", rt_->stage()), nullptr);
}

}  // namespace
}  // namespace sluice::game::testing

// Boards as a player sees them, read pixel by pixel from a rendered frame: bricks stand apart
// from the path and the walls on every stage (also in grey), touching bricks of the Distinct
// style differ in colour, and a level draws the same way every time it is loaded.

#include "board_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/settings/mgr_settings.h"
#include "game/board/brick_looks.h"
#include "platform/core/core_test_support.h"
#include "platform/runtime/random.h"
#include "support/scratch_folder.h"

namespace sluice::game::testing {
namespace {

using platform::Color;
using platform::coretest::Picture;

double channel(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double relativeLuminance(double r, double g, double b) {
    return 0.2126 * channel(static_cast<int>(r)) + 0.7152 * channel(static_cast<int>(g)) + 0.0722 * channel(static_cast<int>(b));
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median colour of a set of pixels, and its luminance; and the luminance of the median of
// the same pixels turned grey (as a player who sees few colours, or a grey print, gets them).
struct Sample {
    std::vector<double> r, g, b, grey;
    void add(Color c) {
        r.push_back(c.r);
        g.push_back(c.g);
        b.push_back(c.b);
        grey.push_back(std::round(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
    }
    double luminance() const { return relativeLuminance(median(r), median(g), median(b)); }
    double greyLuminance() const {
        const double m = median(grey);
        return relativeLuminance(m, m, m);
    }
    Color colour() const {
        return {static_cast<uint8_t>(median(r)), static_cast<uint8_t>(median(g)), static_cast<uint8_t>(median(b)), 255};
    }
};

class BoardLooksTest : public BoardTest {
protected:
    Picture render() {
        rt_->advance(16);
        return platform::coretest::renderFrame(*rt_, 640, 960, scratch_);
    }

    // The pixels of cell (x, y) inside a margin, in the frame.
    void sampleCell(const Picture& shot, int cx, int cy, int margin, Sample& into) const {
        const PixelPos c = Board::getDisplayPosition(cx, cy);
        const int left = static_cast<int>(board->x + c.x) - 40, top = static_cast<int>(board->y + c.y) - 40;
        for (int py = top + margin; py < top + 80 - margin; ++py) {
            for (int px = left + margin; px < left + 80 - margin; ++px) into.add(shot.at(px, py));
        }
    }

    struct Figures {
        Sample brick, path, wall;
    };
    Figures measure(const Picture& shot) const {
        Figures f;
        const Grid& g = board->grid();
        for (int x = 1; x <= g.width(); ++x) {
            for (int y = 1; y <= g.height(); ++y) {
                const MapCode code = g.get(x, y);
                if (isBrick(code)) sampleCell(shot, x, y, 4, f.brick);
                if (isRealPath(code)) sampleCell(shot, x, y, 0, f.path);
                if (isWall(code)) sampleCell(shot, x, y, 0, f.wall);
            }
        }
        return f;
    }

    void loadLevel(int stage, int id) {
        Board::setStyle(stage);
        ASSERT_TRUE(board->load(std::to_string(id))) << id;
        board->updateMap();
    }

    sluice::testing::ScratchFolder scratch_{"looks"};
};

// A large level of each stage, in both brick styles.
TEST_F(BoardLooksTest, BricksStandApartFromPathAndWallsOnEveryStage) {
    for (const char* style : {"Classic", "Distinct"}) {
        mgr_settings.set(BRICKS_KEY, Json(std::string(style)));
        for (int stage = 1; stage <= 5; ++stage) {
            SCOPED_TRACE(std::string(style) + " stage " + std::to_string(stage));
            loadLevel(stage, (stage - 1) * 20 + 18);
            const Figures f = measure(render());
            ASSERT_FALSE(f.brick.r.empty() || f.path.r.empty() || f.wall.r.empty());
            const double brickPath = contrast(f.brick.luminance(), f.path.luminance());
            const double brickWall = contrast(f.brick.luminance(), f.wall.luminance());
            const double greyPath = contrast(f.brick.greyLuminance(), f.path.greyLuminance());
            const double greyWall = contrast(f.brick.greyLuminance(), f.wall.greyLuminance());
            std::printf("%s stage %d: brick/path %.2f (grey %.2f), brick/wall %.2f (grey %.2f)\n", style, stage,
                        brickPath, greyPath, brickWall, greyWall);
            EXPECT_GE(brickPath, 3.0);
            EXPECT_GE(greyPath, 3.0);
            EXPECT_GE(brickWall, 1.5);
            EXPECT_GE(greyWall, 1.5);
        }
    }
    mgr_settings.set(BRICKS_KEY, std::nullopt);
}

TEST_F(BoardLooksTest, TouchingDistinctBricksDifferInColour) {
    mgr_settings.set(BRICKS_KEY, Json(std::string(BRICKS_DISTINCT)));
    int pairs = 0;
    for (int id : {18, 58, 98}) {
        SCOPED_TRACE(id);
        loadLevel(5, id);
        const Picture shot = render();
        const Grid& g = board->grid();
        std::map<int, Sample> bricks;
        // The body of each brick cell beside its symbol: a band near the top of the cell.
        for (int x = 1; x <= g.width(); ++x) {
            for (int y = 1; y <= g.height(); ++y) {
                const MapCode code = g.get(x, y);
                if (!isBrick(code)) continue;
                const PixelPos c = Board::getDisplayPosition(x, y);
                for (int py = -26; py < -16; ++py) {
                    for (int px = -20; px < 20; ++px) bricks[*code].add(shot.at(static_cast<int>(board->x + c.x) + px, static_cast<int>(board->y + c.y) + py));
                }
            }
        }
        for (int x = 1; x <= g.width(); ++x) {
            for (int y = 1; y <= g.height(); ++y) {
                const MapCode a = g.get(x, y);
                for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                    const MapCode b = g.get(x + dx, y + dy);
                    if (!isBrick(a) || !isBrick(b) || *a == *b) continue;
                    const Color ca = bricks[*a].colour(), cb = bricks[*b].colour();
                    const int distance = std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
                    EXPECT_GT(distance, 60) << "bricks " << *a << " and " << *b << " at " << x << "," << y;
                    ++pairs;
                }
            }
        }
    }
    EXPECT_GT(pairs, 0) << "the levels must show touching bricks";
    mgr_settings.set(BRICKS_KEY, std::nullopt);
}

// Trees and symbols stay on their own brick, clear of its outline: grown by the brick's edge
// band, their bounds still lie on cells of that brick.
TEST_F(BoardLooksTest, DecorationsStayInsideTheirOwnBrick) {
    int decorations = 0;
    for (const char* style : {"Classic", "Distinct"}) {
        mgr_settings.set(BRICKS_KEY, Json(std::string(style)));
        for (int stage = 1; stage <= 5; ++stage) {
            for (int level : {3, 11, 18}) {
                SCOPED_TRACE(std::string(style) + " level " + std::to_string(stage) + "-" + std::to_string(level));
                loadLevel(stage, (stage - 1) * 20 + level);
                const Grid& g = board->grid();
                for (int x = 1; x <= g.width(); ++x) {
                    for (int y = 1; y <= g.height(); ++y) {
                        const Cell* cell = board->cellAt(x, y);
                        for (const platform::DisplayObject* mark : {cell->tree, static_cast<platform::DisplayObject*>(cell->symbol)}) {
                            if (!mark) continue;
                            ++decorations;
                            const auto b = mark->contentBounds();
                            constexpr double edge = 4.5;  // the margin and the outline band
                            for (double px : {b.xMin - edge, b.xMax + edge}) {
                                for (double py : {b.yMin - edge, b.yMax + edge}) {
                                    const GridPos at = Board::getMappedPosition2(px - board->x, py - board->y);
                                    EXPECT_EQ(g.get(at.x, at.y), g.get(x, y)) << "the mark of " << x << "," << y << " reaches " << at.x << "," << at.y;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(decorations, 100);
    mgr_settings.set(BRICKS_KEY, std::nullopt);
}

TEST_F(BoardLooksTest, ALevelLoadedTwiceDrawsTheSamePixels) {
    const auto shotOf = [&](unsigned randomSeed) {
        platform::Random::instance().seed(randomSeed);
        loadLevel(1, 17);
        return render();
    };
    const Picture first = shotOf(1);
    const Picture second = shotOf(987654);
    ASSERT_TRUE(first.valid() && second.valid());
    int differing = 0, trees = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) differing += first.at(x, y) == second.at(x, y) ? 0 : 1;
    }
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 10; ++y) trees += board->cellAt(x, y)->tree ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(trees, 0) << "the level must show decorations to compare";
}

// No two bricks that touch, even at a corner, get the same Distinct colour, also on a level
// with more bricks than colours.
TEST(DistinctColouring, TouchingBricksNeverShareAColour) {
    Grid grid;
    grid.setWidth(8);
    grid.setHeight(10);
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 10; ++y) grid.set(x, y, ((x - 1) / 2) * 5 + (y - 1) / 2 + 1);  // 20 bricks of 2 by 2
    }
    const std::map<int, int> colours = distinctColouring(grid);
    EXPECT_EQ(colours.size(), 20u);
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 10; ++y) {
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
                const MapCode a = grid.get(x, y), b = grid.get(x + dx, y + dy);
                if (!b || *a == *b) continue;
                EXPECT_NE(colours.at(*a), colours.at(*b)) << *a << " / " << *b;
            }
        }
    }
    Grid few;
    few.setWidth(3);
    few.setHeight(1);
    few.set(1, 1, 4);
    few.set(2, 1, 1000);
    few.set(3, 1, 9);
    const std::map<int, int> two = distinctColouring(few);
    EXPECT_NE(two.at(4), two.at(9)) << "while colours last, every brick has its own";
}

}  // namespace
}  // namespace sluice::game::testing

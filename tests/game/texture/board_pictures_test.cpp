// The board's pictures as the build rendered them: their sizes, the colours a tint needs, the
// joins between quarters, and walls that show an edge exactly where the wall table says the
// ground is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "game/board/quarter_pictures.h"
#include "game/texture/texture_test_support.h"
#include "rules/board/walls.h"

namespace sluice::game {
namespace {

using namespace texturetest;

int luminance(Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

bool sameColour(Color a, Color b, int tolerance) {
    if (a.a == 0 && b.a == 0) return true;
    const auto d = [](int p, int q) { return std::abs(p - q); };
    return d(a.a, b.a) <= tolerance && d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

// The wall pictures of every season: the meadow's plain names, the others in their folders.
std::vector<std::string> seasonWallNames() {
    std::vector<std::string> names;
    for (int season = 1; season <= 5; ++season) {
        const std::string folder = season == 1 ? "" : "stage_" + std::to_string(season) + "/";
        for (const std::string& w : wallNames()) names.push_back(folder + w);
    }
    return names;
}

TEST(BoardPictures, HaveTheSizesTheBoardPlacesThemAt) {
    std::vector<std::string> names = quarterNames();
    for (const std::string& q : quarterNames()) names.push_back("water_" + q);
    for (const std::string& q : quarterNames()) names.push_back("outline_" + q);
    for (const std::string& w : seasonWallNames()) names.push_back(w);
    for (int i = 1; i <= 5; ++i) {
        names.push_back("bgbrick_" + std::to_string(i));
        names.push_back("tree_" + std::to_string(i));
    }
    names.push_back("water");
    names.push_back("water_door");
    for (const std::string& name : names) {
        const Picture p = loadTexture(name);
        ASSERT_TRUE(p.valid()) << name;
        const std::string base = name.substr(name.find('/') + 1);
        const Size want = name.starts_with("water_") && name != "water_door" ? Size{40, 40} : fullSizeOf(base);
        EXPECT_EQ((Size{p.width(), p.height()}), want) << name;
    }
}

TEST(BoardPictures, WallsAndFloorTilesAreOpaque) {
    std::vector<std::string> names = seasonWallNames();
    for (int i = 1; i <= 5; ++i) names.push_back("bgbrick_" + std::to_string(i));
    for (const std::string& name : names) {
        const Picture p = loadTexture(name);
        EXPECT_EQ(p.count(0, 0, 80, 80, [](Color c) { return c.a != 255; }), 0) << name;
    }
}

// A tint multiplies every channel, so a brick must be grey for the tint to give the style's
// colour, and light so that the colour stays bright.
TEST(BoardPictures, BricksAreLightNeutralGreysForTheTint) {
    for (const std::string& name : quarterNames()) {
        const Picture p = loadTexture(name);
        const int coloured = p.count(0, 0, 40, 40, [](Color c) {
            return c.a > 0 && (std::abs(c.r - c.g) > 2 || std::abs(c.g - c.b) > 2);
        });
        EXPECT_EQ(coloured, 0) << name;
    }
    const Picture middle = loadTexture("c");
    EXPECT_EQ(middle.count(0, 0, 40, 40, [](Color c) { return c.a != 255 || c.r < 220; }), 0);
}

// A brick's outline, laid over its decorations, is its quarter's edge band pixel for pixel,
// and nothing else of the quarter.
TEST(BoardPictures, OutlinesRepeatTheEdgeOfTheirQuarter) {
    for (const std::string& name : quarterNames()) {
        SCOPED_TRACE(name);
        const Picture quarter = loadTexture(name);
        const Picture outline = loadTexture("outline_" + name);
        ASSERT_TRUE(quarter.valid() && outline.valid());
        int band = 0, mismatches = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Color o = outline.at(x, y);
                if (o.a < 250) continue;
                ++band;
                mismatches += sameColour(o, quarter.at(x, y), 12) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The band is a few pixels wide along each open side, or a short arc round an inner
        // corner; the body stays clear.
        if (name == "c") {
            EXPECT_EQ(band, 0);
        } else if (name.ends_with("c")) {
            EXPECT_GT(band, 0);
            EXPECT_LT(band, 40);
        } else {
            EXPECT_GT(band, 40);
            EXPECT_LT(band, 40 * 12);
        }
        EXPECT_EQ(outline.at(20, 20).a, 0) << "the middle of a quarter shows its decoration";
    }
}

TEST(BoardPictures, TreesStandInTransparentSpaceOnTheirFoot) {
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const Picture p = loadTexture("tree_" + std::to_string(i));
        for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {59, 0}, {0, 93}, {59, 93}}}) {
            EXPECT_EQ(p.at(x, y).a, 0);
        }
        // The trunk reaches the last few rows in the middle; the crown fills the upper part.
        EXPECT_GT(p.count(24, 84, 36, 90, [](Color c) { return c.a == 255; }), 20);
        EXPECT_GT(p.count(10, 10, 50, 40, [](Color c) { return c.a == 255; }), 400);
    }
}

// Every pair of quarters that the selection rule can put side by side inside one shape, found
// by trying every shape of a 4 by 3 neighbourhood around two joined cells.
struct QuarterPairs {
    std::set<std::pair<std::string, std::string>> leftRight;
    std::set<std::pair<std::string, std::string>> topBottom;
};

QuarterPairs possibleQuarterPairs() {
    QuarterPairs pairs;
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
        // Cells A (1, 1) and B, its right (or lower) neighbour; the other ten cells vary.
        const int bx = horizontal ? 2 : 1, by = horizontal ? 1 : 2;
        const int w = horizontal ? 4 : 3, h = horizontal ? 3 : 4;
        for (unsigned mask = 0; mask < (1u << (w * h)); ++mask) {
            const auto in = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= w || y >= h) return false;
                if ((x == 1 && y == 1) || (x == bx && y == by)) return true;
                return ((mask >> (y * w + x)) & 1u) != 0;
            };
            if (mask & ((1u << (1 * w + 1)) | (1u << (by * w + bx)))) continue;  // A and B are fixed
            const auto q = [&](int x, int y, int quarter) { return std::string(quarterPictureAt(x, y, quarter, in)); };
            for (auto [x, y] : std::array<std::pair<int, int>, 2>{{{1, 1}, {bx, by}}}) {
                pairs.leftRight.insert({q(x, y, 1), q(x, y, 2)});
                pairs.leftRight.insert({q(x, y, 4), q(x, y, 3)});
                pairs.topBottom.insert({q(x, y, 1), q(x, y, 4)});
                pairs.topBottom.insert({q(x, y, 2), q(x, y, 3)});
            }
            if (horizontal) {
                pairs.leftRight.insert({q(1, 1, 2), q(2, 1, 1)});
                pairs.leftRight.insert({q(1, 1, 3), q(2, 1, 4)});
            } else {
                pairs.topBottom.insert({q(1, 1, 4), q(1, 2, 1)});
                pairs.topBottom.insert({q(1, 1, 3), q(1, 2, 2)});
            }
        }
    }
    return pairs;
}

// Pixels of a column (or row) of one picture against a column (or row) of another. The two
// pixels at each end lie in the gap around the shape, where a shadow may end at the seam.
int seamMismatches(const Picture& a, const Picture& b, bool columns, int lineA, int lineB, int tolerance) {
    int mismatches = 0;
    for (int i = 2; i < 38; ++i) {
        const Color ca = columns ? a.at(lineA, i) : a.at(i, lineA);
        const Color cb = columns ? b.at(lineB, i) : b.at(i, lineB);
        mismatches += sameColour(ca, cb, tolerance) ? 0 : 1;
    }
    return mismatches;
}

TEST(BoardPictures, QuartersOfOneShapeJoinWithoutSeams) {
    const QuarterPairs pairs = possibleQuarterPairs();
    EXPECT_GT(pairs.leftRight.size(), 20u);
    for (const std::string prefix : {"", "water_"}) {
        SCOPED_TRACE(prefix.empty() ? "bricks" : "water");
        std::map<std::string, Picture> pictures;
        for (const std::string& q : quarterNames()) pictures[q] = loadTexture(prefix + q);
        // The last column of the left quarter continues into the first of the right one.
        for (const auto& [left, right] : pairs.leftRight) {
            EXPECT_EQ(seamMismatches(pictures[left], pictures[right], true, 39, 0, 10), 0) << left << " | " << right;
        }
        for (const auto& [top, bottom] : pairs.topBottom) {
            EXPECT_EQ(seamMismatches(pictures[top], pictures[bottom], false, 39, 0, 10), 0) << top << " / " << bottom;
        }
    }
}

// The door channel's water runs on into the water of the cell beside the door, whatever the
// quarters there are: edges ("l", "r") or inner corners ("ltc", "rtc", "lbc", "rbc").
TEST(BoardPictures, DoorChannelWaterTilesAndMeetsTheQuarters) {
    const Picture door = loadTexture("water_door");
    int repeats = 0;
    for (int x = 0; x < 80; ++x) repeats += sameColour(door.at(x, 0), door.at(x, 79), 10) ? 1 : 0;
    EXPECT_EQ(repeats, 80) << "the channel is stacked seven high";

    const auto halfRow = [&](int row, int x0, const Picture& q, int qrow) {
        int same = 0;
        for (int x = 0; x < 40; ++x) same += sameColour(door.at(x0 + x, row), q.at(x, qrow), 10) ? 1 : 0;
        return same;
    };
    // Below a top door: the channel's bottom row meets the quarters' top rows.
    for (const char* left : {"water_l", "water_ltc"}) EXPECT_EQ(halfRow(79, 0, loadTexture(left), 0), 40) << left;
    for (const char* right : {"water_r", "water_rtc"}) EXPECT_EQ(halfRow(79, 40, loadTexture(right), 0), 40) << right;
    // Above a bottom door: the channel's top row meets the quarters' bottom rows.
    for (const char* left : {"water_l", "water_lbc"}) EXPECT_EQ(halfRow(0, 0, loadTexture(left), 39), 40) << left;
    for (const char* right : {"water_r", "water_rbc"}) EXPECT_EQ(halfRow(0, 40, loadTexture(right), 39), 40) << right;
}

// Openness of a wall cell's neighbourhood: bit i of the mask opens neighbour i below.
constexpr std::array<std::pair<int, int>, 8> NEIGHBOURS{
    {{2, 1}, {3, 2}, {2, 3}, {1, 2}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}};  // n e s w ne se sw nw
enum Side { N, E, S, W };
enum Corner { NE, SE, SW, NW };

struct WallLook {
    std::array<bool, 4> openSides{};
    std::array<bool, 4> openCorners{};  // an open diagonal whose two sides are solid
};

// The wall picture's edge line is much darker than anything inside the wall.
constexpr int EDGE_LUMINANCE = 60;

std::array<bool, 4> rimsOf(const Picture& p) {
    const auto dark = [&](int x0, int y0, int x1, int y1) {
        int total = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                total += luminance(p.at(x, y));
                ++n;
            }
        }
        return total / n < EDGE_LUMINANCE;
    };
    return {dark(16, 0, 64, 2), dark(78, 16, 80, 64), dark(16, 78, 64, 80), dark(0, 16, 2, 64)};
}

std::array<bool, 4> notchesOf(const Picture& p) {
    const auto dark = [&](int x, int y) { return luminance(p.at(x, y)) < EDGE_LUMINANCE; };
    return {dark(79, 0), dark(79, 79), dark(0, 79), dark(0, 0)};
}

TEST(BoardPictures, WallsShowEdgesExactlyWhereTheWallTableSeesOpenGround) {
    // Every neighbourhood of a wall cell, grouped by the picture the wall table picks for it.
    std::map<int, std::vector<WallLook>> looks;
    for (unsigned mask = 0; mask < 256; ++mask) {
        Grid grid;
        grid.setWidth(3);
        grid.setHeight(3);
        grid.set(2, 2, -1);
        for (size_t i = 0; i < NEIGHBOURS.size(); ++i) {
            grid.set(NEIGHBOURS[i].first, NEIGHBOURS[i].second, (mask >> i) & 1u ? Constant::MAP_ITEM_PATH : -1);
        }
        const auto open = [&](size_t i) { return ((mask >> i) & 1u) != 0; };
        WallLook look;
        for (int s = 0; s < 4; ++s) look.openSides[static_cast<size_t>(s)] = open(static_cast<size_t>(s));
        const std::array<std::pair<Side, Side>, 4> cornerSides{{{N, E}, {S, E}, {S, W}, {N, W}}};
        for (size_t c = 0; c < 4; ++c) {
            look.openCorners[c] = open(4 + c) && !open(cornerSides[c].first) && !open(cornerSides[c].second);
        }
        looks[wallCodeFor(grid, 2, 2)].push_back(look);
    }
    EXPECT_EQ(looks.size(), 29u) << "every wall picture is used by some neighbourhood";

    for (int season = 1; season <= 5; ++season) {
        for (const auto& [code, cases] : looks) {
            const std::string folder = season == 1 ? "" : "stage_" + std::to_string(season) + "/";
            const std::string name = folder + std::string(Constant::MAP_WALL_PIC[static_cast<size_t>(-code - 1)]);
            SCOPED_TRACE(name);
            const Picture p = loadTexture(name);
            const auto rims = rimsOf(p);
            const auto notches = notchesOf(p);
            // The table looks at the diagonals only for walls with at most one open side; those
            // show a notch at each open corner.
            const bool notched = std::count(rims.begin(), rims.end(), true) <= 1;
            std::array<bool, 4> anyOpenCorner{};
            for (const WallLook& look : cases) {
                EXPECT_EQ(rims, look.openSides) << "an edge on each open side and on no other";
                for (size_t c = 0; c < 4; ++c) {
                    anyOpenCorner[c] = anyOpenCorner[c] || (notched && look.openCorners[c]);
                    if (notched && look.openCorners[c]) {
                        EXPECT_TRUE(notches[c]) << "open corner " << c;
                    }
                }
            }
            // A corner whose two sides are solid shows a notch only where some neighbourhood of
            // this picture opens it (the notched edges draw both far corners, as one serves both).
            const std::array<std::pair<Side, Side>, 4> cornerSides{{{N, E}, {S, E}, {S, W}, {N, W}}};
            for (size_t c = 0; c < 4; ++c) {
                const bool sideOpen = rims[cornerSides[c].first] || rims[cornerSides[c].second];
                if (!sideOpen && !anyOpenCorner[c]) {
                    EXPECT_FALSE(notches[c]) << "solid corner " << c;
                }
            }
        }
    }
}

}  // namespace
}  // namespace sluice::game

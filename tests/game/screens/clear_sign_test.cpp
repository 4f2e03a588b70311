// The clear sign: it comes when the water reaches the top door, stands where it hides none of
// the water's run, and leads into the clear popup.

#include "game/screens/clear_sign_place.h"
#include "game/screens/level_play_env.h"

namespace sluice::game::testing {
namespace {

using platform::Bounds;
using platform::Vec2;

double covered(const Bounds& sign, const std::vector<Bounds>& water) {
    double area = 0;
    for (const Bounds& w : water) {
        const double dx = std::min(sign.xMax, w.xMax) - std::max(sign.xMin, w.xMin);
        const double dy = std::min(sign.yMax, w.yMax) - std::max(sign.yMin, w.yMin);
        if (dx > 0 && dy > 0) area += dx * dy;
    }
    return area;
}

struct SignCase {
    const char* name;
    std::vector<Bounds> water;
    double scale;
    bool free;  // a place that covers no water exists
};
void PrintTo(const SignCase& c, std::ostream* out) { *out << c.name; }

class ClearSignPlace : public ::testing::TestWithParam<SignCase> {};

TEST_P(ClearSignPlace, StandsWhereItHidesTheLeastWater) {
    const SignCase& c = GetParam();
    const Bounds area = Bounds::of(0, 112, 640, 848);
    const Vec2 size{500, 190}, home{320, 568};
    const SignPlace p = placeClearSign(size, area, c.water, home);
    EXPECT_DOUBLE_EQ(p.scale, c.scale);
    const Bounds sign{p.centre.x - size.x * p.scale / 2, p.centre.y - size.y * p.scale / 2,
                      p.centre.x + size.x * p.scale / 2, p.centre.y + size.y * p.scale / 2};
    EXPECT_GE(sign.xMin, area.xMin);
    EXPECT_LE(sign.xMax, area.xMax);
    EXPECT_GE(sign.yMin, area.yMin);
    EXPECT_LE(sign.yMax, area.yMax);
    EXPECT_DOUBLE_EQ(covered(sign, c.water), p.overlap);
    EXPECT_EQ(p.overlap == 0, c.free);
    if (c.water.empty()) {
        EXPECT_DOUBLE_EQ(p.centre.x, home.x);
        EXPECT_DOUBLE_EQ(p.centre.y, home.y);
    }
}

std::vector<Bounds> columns(std::initializer_list<int> xs, double y0 = 112, double y1 = 960) {
    std::vector<Bounds> out;
    for (int x : xs) out.push_back({x * 80.0 - 80, y0, x * 80.0, y1});
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Waters, ClearSignPlace,
    ::testing::Values(SignCase{"noWater", {}, 1.0, true},
                      // A column through the middle leaves no room for the whole sign beside it.
                      SignCase{"aColumnInTheMiddle", columns({4}), 0.7, false},
                      SignCase{"aColumnAtTheRightEdge", columns({8}), 1.0, true},
                      // Water only in the lower half: the sign goes up, at full size.
                      SignCase{"waterBelow", columns({1, 2, 3, 4, 5, 6, 7, 8}, 520, 960), 1.0, true},
                      SignCase{"waterEverywhere", columns({1, 2, 3, 4, 5, 6, 7, 8}), 0.7, false}),
    [](const ::testing::TestParamInfo<SignCase>& info) { return std::string(info.param.name); });

class ClearSign : public LevelPlayEnv {};

// On a full 8 by 10 board the sign waits for the water at the top door and keeps off it.
TEST_F(ClearSign, ComesWhenTheWaterReachesTheTopDoorAndHidesNoneOfIt) {
    open(5, 1, 640, 1136);
    const SolveResult solved = solveLevel(game->ge->grid());
    ASSERT_FALSE(solved.solution.empty());
    afterStartSignal();
    for (size_t i = 0; i + 1 < solved.solution.size(); ++i) play(solved.solution[i]);
    const Drag& last = solved.solution.back();
    touch(platform::TouchPhase::Began, cell(last.waypoints.front()));
    for (size_t i = 1; i < last.waypoints.size(); ++i) {
        touch(platform::TouchPhase::Moved, cell(last.waypoints[i]));
        rt->advance(400);
    }
    touch(platform::TouchPhase::Ended, cell(last.to));
    const double t0 = rt->now();
    const WaterRun& run = game->ge->waterRun();
    ASSERT_FALSE(run.places.empty()) << "the last drag did not clear";

    platform::DisplayObject& sign = element("spr_clear");
    while (rt->now() - t0 + platform::Runtime::kFrameMs < run.topDoorFullMs) {
        EXPECT_FALSE(sign.isVisible) << "the sign came before the water, at " << rt->now() - t0 << " ms";
        rt->advance(platform::Runtime::kFrameMs);
    }
    rt->advance(2 * platform::Runtime::kFrameMs);
    EXPECT_TRUE(sign.isVisible);
    rt->advance(400);  // popped in
    const std::vector<Bounds> water = game->ge->waterBounds();
    ASSERT_EQ(water.size(), run.places.size());
    EXPECT_EQ(covered(sign.contentBounds(), water), 0);
    EXPECT_EQ(mgr_popup.loaded(POP_CLEAR), nullptr);
    rt->advance(2000);
    EXPECT_NE(mgr_popup.loaded(POP_CLEAR), nullptr) << "the clear popup follows the sign";
}

}  // namespace
}  // namespace sluice::game::testing

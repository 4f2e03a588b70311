// The water's run on the virtual clock: the order and the side each place fills from, the
// length of the whole run at both ends of its range, the gate, the notice at the top door and
// the shimmer that keeps moving afterwards.

#include "board_fixture.h"
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sluice::game::testing {
namespace {

using platform::DisplayObject;
using platform::Runtime;

DisplayObject& waterOf(const Board& b, size_t i) {
    DisplayObject* w = platform::alive(b.waters.at(i));
    EXPECT_NE(w, nullptr);
    return *w;
}

// How far a place has filled: 0 empty, 1 full (the scale along the way it grows).
double fill(const DisplayObject& w) { return std::min(w.xScale, w.yScale); }
bool isFull(double scale) { return std::abs(scale - 1) < 1e-9; }
// A millisecond either side of a step's bounds, where a frame may fall on either side.
constexpr double kMargin = 1;

// Every group of the water, the places and what runs beyond the top door, is at full size.
bool allFull(const Board& b) {
    std::function<bool(const DisplayObject&)> full = [&](const DisplayObject& o) {
        if (!isFull(o.xScale) || !isFull(o.yScale)) return false;
        if (const auto* g = o.asGroup()) {
            for (const auto& c : g->children()) {
                if (!full(*c)) return false;
            }
        }
        return true;
    };
    return std::all_of(b.waters.begin(), b.waters.end(), [&](const auto& ref) { return full(*platform::alive(ref)); });
}

class BoardWater : public BoardTest {
protected:
    // Drops the brick at its place, which runs the clear test; the clock time of the clear.
    double clearByDropAt(GridPos brick) {
        drag(brick, brick, 2);
        return rt_->now();
    }
    // Two ways up from the bottom door, one a dead end, the other turning to the top door.
    double clearBranchingLevel() {
        setLevel({{W, W, D, W, 1},
                  {W, P, P, W, W},
                  {W, P, W, P, W},
                  {W, P, P, P, W},
                  {W, W, D, W, W}});
        return clearByDropAt({5, 1});
    }
    size_t placeIndex(GridPos p) const {
        const auto& places = board->waterRun().places;
        for (size_t i = 0; i < places.size(); ++i) {
            if (places[i].at == p) return i;
        }
        ADD_FAILURE() << "no water at " << p.x << "," << p.y;
        return 0;
    }
};

// The flood's list goes deep first; the water runs breadth first.
TEST_F(BoardWater, PlacesFillInTheOrderOfTheirDistanceFromTheBottomDoor) {
    const double t0 = clearBranchingLevel();
    ASSERT_EQ(notices.size(), 1u);
    const std::vector<GridPos>& list = notices[0].paths;
    const WaterRun& run = board->waterRun();
    ASSERT_EQ(run.places.size(), list.size());
    ASSERT_EQ(board->waters.size(), list.size());

    struct Expect {
        GridPos at;
        int step;
        WaterSide from;
    };
    const Expect expected[] = {
        {{3, 5}, 0, WaterSide::Bottom}, {{3, 4}, 1, WaterSide::Bottom}, {{4, 4}, 2, WaterSide::Left},
        {{2, 4}, 2, WaterSide::Right},  {{4, 3}, 3, WaterSide::Bottom}, {{2, 3}, 3, WaterSide::Bottom},
        {{2, 2}, 4, WaterSide::Bottom}, {{3, 2}, 5, WaterSide::Left},   {{3, 1}, 6, WaterSide::Bottom},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::to_string(e.at.x) + "," + std::to_string(e.at.y));
        const WaterPlace& p = run.places[placeIndex(e.at)];
        EXPECT_EQ(p.step, e.step);
        EXPECT_EQ(p.from, e.from);
    }
    EXPECT_EQ(run.topDoorStep, 6);

    // Frame by frame: a place is dry until its step begins and full once it has ended.
    bool sawPartial = false;
    while (rt_->now() - t0 <= run.totalMs + Runtime::kFrameMs) {
        const double t = rt_->now() - t0;
        for (size_t i = 0; i < run.places.size(); ++i) {
            const double f = fill(waterOf(*board, i));
            SCOPED_TRACE("place " + std::to_string(i) + " at " + std::to_string(t) + " ms");
            if (t <= run.startOf(run.places[i]) - kMargin) {
                EXPECT_EQ(f, 0);
            }
            if (t >= run.endOf(run.places[i]) + kMargin) {
                EXPECT_TRUE(isFull(f)) << f;
            }
            sawPartial = sawPartial || (f > 0 && f < 1);
        }
        frames(1);
    }
    EXPECT_TRUE(sawPartial);
    EXPECT_TRUE(allFull(*board));
}

// A place grows in from the side the water entered it by: half way through its step it covers
// the half of its cell on that side.
TEST_F(BoardWater, APlaceGrowsInFromTheSideTheWaterCameFrom) {
    const double t0 = clearBranchingLevel();
    const WaterRun& run = board->waterRun();
    struct Case {
        GridPos at;
        double xMin, xMax, yMin, yMax;  // the box half filled, relative to the cell's top-left
    };
    const Case cases[] = {
        {{4, 4}, 0, 40, 0, 80},   // from the left
        {{2, 4}, 40, 80, 0, 80},  // from the right
        {{2, 2}, 0, 80, 40, 80},  // from below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        const WaterPlace& p = run.places[placeIndex(c.at)];
        const double half = (run.startOf(p) + run.endOf(p)) / 2;
        if (rt_->now() - t0 < half) rt_->advance(half - (rt_->now() - t0));
        DisplayObject& w = waterOf(*board, placeIndex(c.at));
        const double f = fill(w);
        ASSERT_GT(f, 0.2);
        ASSERT_LT(f, 0.8);
        const platform::Bounds b = w.contentBounds();
        const platform::Vec2 cell = board->localToContent((c.at.x - 1) * 80.0, (c.at.y - 1) * 80.0);
        const bool horizontal = c.xMax - c.xMin < 80;
        // The edge on the entry side stays put; the far edge has come part of the way.
        if (horizontal && c.xMin == 0) {
            EXPECT_NEAR(b.xMin, cell.x, 1);
            EXPECT_NEAR(b.xMax, cell.x + 80 * f, 1);
        } else if (horizontal) {
            EXPECT_NEAR(b.xMax, cell.x + 80, 1);
            EXPECT_NEAR(b.xMin, cell.x + 80 - 80 * f, 1);
        } else {
            EXPECT_NEAR(b.yMax, cell.y + 80, 1);
            EXPECT_NEAR(b.yMin, cell.y + 80 - 80 * f, 1);
        }
    }
}

struct RunLength {
    const char* name;
    std::vector<std::vector<int>> rows;
    GridPos brick;
    double totalMs;
};
void PrintTo(const RunLength& r, std::ostream* out) { *out << r.name; }

class BoardWaterLength : public BoardWater, public ::testing::WithParamInterface<RunLength> {};

// However short or long the way, the whole run takes 0.6 to 1.5 s; the top door is full, and
// "flowed" sent, within it.
TEST_P(BoardWaterLength, TheWholeRunStaysInItsRange) {
    const RunLength& c = GetParam();
    int y = 1;
    for (const auto& row : c.rows) {
        int x = 1;
        for (int code : row) board->setMapItem(x++, y, MapCode(code));
        board->setMapWidth(x - 1);
        ++y;
    }
    board->setMapHeight(y - 1);
    board->updateMap();
    board->disabled = false;
    const double t0 = clearByDropAt(c.brick);
    ASSERT_EQ(notices.size(), 1u);
    const WaterRun& run = board->waterRun();
    EXPECT_DOUBLE_EQ(run.totalMs, c.totalMs);
    EXPECT_LE(run.topDoorFullMs, run.totalMs);

    while (rt_->now() - t0 + Runtime::kFrameMs < run.totalMs) {
        EXPECT_FALSE(allFull(*board)) << "full already at " << rt_->now() - t0 << " ms";
        const double t = rt_->now() - t0;
        const bool flowed = notices.size() > 1;
        if (std::abs(t - run.topDoorFullMs) > kMargin) {
            EXPECT_EQ(flowed, t > run.topDoorFullMs) << t << " ms";
        }
        frames(1);
    }
    frames(2);
    EXPECT_TRUE(allFull(*board));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].name, NOTICE_FLOWED);
}

// The longest way an 8 by 10 board has room for: lanes across it, joined at alternate ends.
std::vector<std::vector<int>> snake() {
    return {{1, W, W, W, W, W, D, W},
            {W, P, P, P, P, P, P, W},
            {W, P, W, W, W, W, W, W},
            {W, P, P, P, P, P, P, W},
            {W, W, W, W, W, W, P, W},
            {W, P, P, P, P, P, P, W},
            {W, P, W, W, W, W, W, W},
            {W, P, P, P, P, P, P, W},
            {W, W, W, W, W, W, P, W},
            {W, W, W, W, W, W, D, W}};
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BoardWaterLength,
    ::testing::Values(RunLength{"doorsSideBySide", {{W, D, W, 1}, {W, D, W, W}}, {4, 1}, WATER_RUN_MIN_MS},
                      RunLength{"aColumnOfFive", {{W, D, W, 1}, {W, P, W, W}, {W, P, W, W}, {W, P, W, W}, {W, P, W, W},
                                                  {W, P, W, W}, {W, D, W, W}},
                                {4, 1}, 9 * WATER_STEP_MS},
                      RunLength{"aSnakeOverTheWholeBoard", snake(), {1, 1}, WATER_RUN_MAX_MS}),
    [](const ::testing::TestParamInfo<RunLength>& info) { return std::string(info.param.name); });

TEST_F(BoardWater, TheGateOpensAsTheRunBeginsAndTheWaterKeepsShimmering) {
    setLevel({{W, D, W, 1},
              {W, P, W, W},
              {W, D, W, W}});
    DisplayObject* gate = board->gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->x, 0);
    const size_t idleTweens = rt_->tweens().count();
    const double t0 = clearByDropAt({4, 1});
    frames(1);
    EXPECT_GT(gate->x, 0) << "the gate opens with the clear";
    while (rt_->now() - t0 < 400) frames(1);
    EXPECT_EQ(gate->alpha, 0) << "the gate is out of the way";

    // Long after the run the light on the water still moves, frame after frame.
    rt_->advance(5000);
    DisplayObject& pathWater = waterOf(*board, placeIndex({2, 2}));
    const DisplayObject& shine = *pathWater.asGroup()->children().back();
    double lowest = shine.alpha, highest = shine.alpha;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        lowest = std::min(lowest, shine.alpha);
        highest = std::max(highest, shine.alpha);
    }
    EXPECT_GT(highest - lowest, 0.05);
    EXPECT_GT(rt_->tweens().count(), idleTweens);

    // A new level takes the water away, closes the gate and leaves nothing running.
    setLevel({{W, D, W, 1},
              {W, P, W, W},
              {W, D, W, W}});
    board->clearWaters();
    frames(2);
    EXPECT_TRUE(board->waters.empty());
    EXPECT_EQ(rt_->tweens().count(), idleTweens);
    ASSERT_NE(board->gate(), nullptr);
    EXPECT_EQ(board->gate()->x, 0);
    EXPECT_EQ(board->gate()->alpha, 1);
}

TEST_F(BoardWater, ANewLevelBeforeTheWaterArrivesSendsNoFlowed) {
    setLevel({{W, D, W, 1},
              {W, P, W, W},
              {W, P, W, W},
              {W, D, W, W}});
    clearByDropAt({4, 1});
    ASSERT_EQ(notices.size(), 1u);
    ASSERT_TRUE(board->applyLevel(Json::parse(R"({"map": [[0]]})")));
    notices.clear();
    rt_->advance(3000);
    for (const auto& n : notices) EXPECT_NE(n.name, NOTICE_FLOWED);
}

}  // namespace
}  // namespace sluice::game::testing

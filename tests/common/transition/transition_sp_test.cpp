/*
 * Runs step sequences through transitionSP on a headless runtime and reads the outcome from the
 * object's properties, a completion counter and the returned handle. Steps of zero time take
 * effect inside the call to to(), while timed ones progress only as the test calls rt.advance.
 * Frames set the granularity, so checks in mid-sequence leave some slack.
 */
#include "common/transition/transition_sp.h"

#include <gtest/gtest.h>

#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

using platform::Rect;
using platform::Runtime;
using platform::RuntimeOptions;
using P = platform::TweenProperty;

// A step without values is a pause. The target stays unset, so the step acts on the object given
// to to().
TransitionStep step(double time, std::vector<std::pair<P, double>> values = {}) {
    TransitionStep s;
    s.time = time;
    s.values = std::move(values);
    return s;
}

class TransitionSPTest : public ::testing::Test {
protected:
    // Must stay declared before obj, which is created on this runtime's stage during member
    // initialisation.
    Runtime rt{RuntimeOptions{640, 960}};
    Rect* obj = rt.stage().add<Rect>(10, 10);
};

TEST_F(TransitionSPTest, InstantStepThenFadeLeavesNoTweenAtTheEnd) {
    int done = 0;
    auto h = transitionSP.to(obj, {step(0, {{P::Alpha, 0}}), step(500, {{P::Alpha, 1}})}, [&] { ++done; });
    EXPECT_DOUBLE_EQ(obj->alpha, 0);
    EXPECT_NE(h->tween, 0u);
    rt.advance(250);
    // Half of the 500 ms has passed; the margin allows for the last frame falling a little before
    // that moment.
    EXPECT_NEAR(obj->alpha, 0.5, 0.04);
    rt.advance(300);
    EXPECT_DOUBLE_EQ(obj->alpha, 1);
    EXPECT_EQ(h->tween, 0u);
    EXPECT_TRUE(h->ended);
    EXPECT_EQ(done, 1);
}

// The callback runs before to() returns, so a callback must not count on the caller having the
// handle yet.
TEST_F(TransitionSPTest, OnlyInstantStepsEndInsideTo) {
    int done = 0;
    auto h = transitionSP.to(obj, {step(0, {{P::X, 5}}), step(0, {{P::Y, 7}})}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(h->ended);
    EXPECT_EQ(obj->x, 5);
    EXPECT_EQ(obj->y, 7);
    int emptyDone = 0;
    transitionSP.to(obj, {}, [&] { ++emptyDone; });
    EXPECT_EQ(emptyDone, 1);
}

// Neither the end of a round nor the cancel calls the completion callback. Without the cancel, the
// last 250 ms would carry the scale halfway to 1.2 again.
TEST_F(TransitionSPTest, LoopingPulseRepeatsEverySecondUntilCancelled) {
    int done = 0;
    auto h = transitionSP.to(obj, {step(500, {{P::XScale, 1.2}, {P::YScale, 1.2}}), step(500, {{P::XScale, 1}, {P::YScale, 1}})},
                             [&] { ++done; }, true);
    for (int second = 0; second < 3; ++second) {
        rt.advance(500);
        EXPECT_NEAR(obj->xScale, 1.2, 1e-9) << "second " << second;
        rt.advance(500);
        EXPECT_NEAR(obj->xScale, 1.0, 1e-9) << "second " << second;
    }
    transitionSP.cancel(h);
    rt.advance(250);
    EXPECT_NEAR(obj->xScale, 1.0, 1e-9);
    EXPECT_EQ(done, 0);
}

// A round lasts 5000 + 0 + 100 = 5100 ms. The reset to 0 comes after the pause, so x keeps 100
// from the end of one move until the next one begins.
TEST_F(TransitionSPTest, PauseAtTheHeadDelaysEveryRepetition) {
    auto h = transitionSP.to(obj, {step(5000), step(0, {{P::X, 0}}), step(100, {{P::X, 100}})}, {}, true);
    rt.advance(4900);
    EXPECT_EQ(obj->x, 0);
    rt.advance(300);  // 5200: the move ran in 5000..5100
    EXPECT_EQ(obj->x, 100);
    rt.advance(5000);  // 10200: moved again during 10100..10200
    EXPECT_EQ(obj->x, 100);
    rt.advance(4850);  // 15050: inside the third pause the object was set back to 0
    EXPECT_EQ(obj->x, 100);
    transitionSP.cancel(h);
}

TEST_F(TransitionSPTest, CancelDuringAPauseStopsLaterSteps) {
    int done = 0;
    auto h = transitionSP.to(obj, {step(1000), step(0, {{P::X, 50}})}, [&] { ++done; });
    rt.advance(500);
    transitionSP.cancel(h);
    rt.advance(2000);
    EXPECT_EQ(obj->x, 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(h->tween, 0u);
    // Cancelling again, an ended sequence, or nothing at all changes nothing.
    transitionSP.cancel(h);
    transitionSP.cancel(nullptr);
    // This sequence has already ended inside to(); cancelling it does not undo its change.
    auto ended = transitionSP.to(obj, {step(0, {{P::Y, 3}})});
    transitionSP.cancel(ended);
    EXPECT_EQ(obj->y, 3);
}

TEST_F(TransitionSPTest, StepTargetChangesAnotherObjectOnlyForThatStep) {
    Rect* other = rt.stage().add<Rect>(5, 5);
    TransitionStep onOther = step(0, {{P::X, 9}});
    // The step takes a weak reference, so it does not keep the other object alive.
    onOther.target = other->weak_from_this();
    transitionSP.to(obj, {onOther, step(0, {{P::X, 4}})});
    EXPECT_EQ(other->x, 9);
    EXPECT_EQ(obj->x, 4);
}

// The sequence has to keep its own state alive until the end, since the returned handle is dropped
// at once.
TEST_F(TransitionSPTest, SequenceRunsWithoutTheCallerHoldingTheHandle) {
    int done = 0;
    transitionSP.to(obj, {step(100, {{P::Alpha, 0.25}})}, [&] { ++done; });
    rt.advance(200);
    EXPECT_DOUBLE_EQ(obj->alpha, 0.25);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionSPTest, BannerStepsRunInOrderAndCallBackOnce) {
    std::vector<double> seen;
    int done = 0;
    auto banner = std::vector<TransitionStep>{step(0, {{P::Alpha, 0}, {P::XScale, 0.1}, {P::YScale, 0.1}}),
                                              step(300, {{P::Alpha, 1}, {P::XScale, 1.2}, {P::YScale, 1.2}}),
                                              step(50, {{P::Alpha, 1}, {P::XScale, 1}, {P::YScale, 1}}), step(600),
                                              step(400, {{P::Alpha, 0}})};
    transitionSP.to(obj, banner, [&] { ++done; });
    rt.advance(300);
    EXPECT_NEAR(obj->xScale, 1.2, 1e-9);
    // Each step starts on the frame where the one before ended: the 50 ms settle ends on the
    // second frame after 300 ms.
    rt.advance(70);
    EXPECT_NEAR(obj->xScale, 1.0, 1e-9);
    // By the step times the pause would be over at 300 + 50 + 600 = 950 ms. At 970 ms alpha is
    // still 1, because frame rounding in the earlier steps also delays the fade.
    rt.advance(600);
    EXPECT_DOUBLE_EQ(obj->alpha, 1);
    EXPECT_EQ(done, 0);
    rt.advance(450);
    EXPECT_DOUBLE_EQ(obj->alpha, 0);
    EXPECT_EQ(done, 1);
}

// Code that waits for the callback gets no signal when its object is removed on the way.
TEST_F(TransitionSPTest, RemovedObjectEndsTheSequenceWithoutItsCallback) {
    int done = 0;
    transitionSP.to(obj, {step(100, {{P::X, 10}}), step(100, {{P::X, 20}})}, [&] { ++done; });
    rt.advance(50);
    obj->removeSelf();
    rt.advance(500);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace sluice

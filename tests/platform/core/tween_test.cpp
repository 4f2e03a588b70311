/*
 * Checks the easing curves as plain functions over 0..1, then runs tweens on display objects
 * through a Runtime. start() registers a tween at the current runtime time, and advanceTo() moves
 * the clock so that frames write new values and run callbacks. Time moves just when a test
 * advances it, which makes intermediate values predictable. An id of 0 means that no tween was
 * started, and finished, cancelled or orphaned tweens must drop out of count().
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/easing.h"

namespace sluice::platform {
namespace {

TEST(Easing, CurvesHitTheirEndpointsAndKnownPoints) {
    struct Case {
        const char* name;
        double p, expected;
    };
    // The inOut curves squeeze the in curve into the first half and mirror it in the second:
    // inOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75. inExpo at 0.5
    // is 2 to the power -5, or 0.03125.
    const Case points[] = {
        {"linear", 0.5, 0.5},        {"inQuad", 0.5, 0.25},        {"outQuad", 0.5, 0.75},
        {"inOutQuad", 0.25, 0.125},  {"inOutQuad", 0.75, 0.875},   {"inCubic", 0.5, 0.125},
        {"outCubic", 0.5, 0.875},    {"inOutCubic", 0.25, 0.0625}, {"inOutCubic", 0.75, 0.9375},
        {"inExpo", 0.5, 0.03125},    {"outExpo", 0.5, 0.96875},    {"inOutExpo", 0.25, 0.015625},
        {"inOutExpo", 0.5, 0.5},     {"inOutBack", 0.5, 0.5},
    };
    for (const auto& c : points) {
        const Easing f = easing::byName(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_NEAR(f(c.p), c.expected, 1e-12) << c.name << " at " << c.p;
    }
    for (const char* name : {"linear", "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic", "inOutCubic",
                             "inExpo", "outExpo", "inOutExpo", "inBack", "outBack", "inOutBack"}) {
        const Easing f = easing::byName(name);
        ASSERT_NE(f, nullptr) << name;
        // The tight tolerance matters for the exponential curves: a bare 2^(10 * (p - 1)) would
        // give about 0.001 at 0 instead of 0.
        EXPECT_NEAR(f(0), 0, 1e-12) << name;
        EXPECT_NEAR(f(1), 1, 1e-12) << name;
    }
    // A name may carry the "easing." prefix; an unknown name gives null rather than a default
    // curve.
    EXPECT_EQ(easing::byName("easing.outQuad"), easing::outQuad);
    EXPECT_EQ(easing::byName("bounce"), nullptr);
}

TEST(Easing, TheBackFamilyOvershootsByAboutATenth) {
    // Each extreme starts on the far side of what is expected, so the first samples replace it.
    double inLow = 1, outHigh = 0, bothLow = 1, bothHigh = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double p = i / 1000.0;
        inLow = std::min(inLow, easing::inBack(p));
        outHigh = std::max(outHigh, easing::outBack(p));
        bothLow = std::min(bothLow, easing::inOutBack(p));
        bothHigh = std::max(bothHigh, easing::inOutBack(p));
    }
    EXPECT_NEAR(inLow, -0.1, 0.002);
    EXPECT_NEAR(outHigh, 1.1, 0.002);
    // The combined curve is held to a looser rule: it must pass both ends by more than 0.05, with
    // no exact depth.
    EXPECT_LT(bothLow, -0.05);
    EXPECT_GT(bothHigh, 1.05);
}

class TweenTest : public ::testing::Test {
protected:
    TweenId start(DisplayObject* o, TweenParams p) { return rt.tweens().to(o, std::move(p), rt.now()); }
    // advance() takes a duration, so the absolute time is turned into a difference; t must not lie
    // before the current time.
    void advanceTo(double t) { rt.advance(t - rt.now()); }

    Runtime rt{RuntimeOptions{640, 960}};
    Rect* box = rt.stage().add<Rect>(100, 50);
};

TEST_F(TweenTest, EveryPropertyRunsFromItsCurrentValue) {
    struct Case {
        TweenProperty property;
        double from, to;
    };
    const Case cases[] = {
        {TweenProperty::X, 10, 110},      {TweenProperty::Y, -20, 80},     {TweenProperty::Alpha, 1, 0},
        {TweenProperty::XScale, 1, 3},    {TweenProperty::YScale, 2, 0.5}, {TweenProperty::Rotation, 0, 90},
        {TweenProperty::Width, 100, 200}, {TweenProperty::Height, 50, 150},
    };
    for (const auto& c : cases) {
        Rect* r = rt.stage().add<Rect>(100, 50);
        setProperty(*r, c.property, c.from);
        TweenParams p;
        p.time = 200;
        // Just the target is given. The start value is whatever the object holds when the tween
        // begins, so Y runs from -20 to 80 and is at 30 halfway.
        p.values = {{c.property, c.to}};
        start(r, p);
        const double t0 = rt.now();
        advanceTo(t0 + 100);
        EXPECT_NEAR(getProperty(*r, c.property), (c.from + c.to) / 2, 1e-4) << static_cast<int>(c.property);
        advanceTo(t0 + 200);
        // Halfway a small rounding error is allowed, but the last frame must land on the target
        // itself.
        EXPECT_DOUBLE_EQ(getProperty(*r, c.property), c.to) << static_cast<int>(c.property);
    }
    EXPECT_EQ(rt.tweens().count(), 0u);

    TweenProperty named{};
    EXPECT_TRUE(tweenPropertyFromName("rotation", named));
    EXPECT_EQ(named, TweenProperty::Rotation);
    EXPECT_FALSE(tweenPropertyFromName("colour", named));
}

TEST_F(TweenTest, EasingShapesTheWayAndTheEndIsExact) {
    TweenParams quad;
    quad.time = 200;
    quad.easing = easing::inQuad;
    quad.values = {{TweenProperty::X, 100}};
    start(box, quad);
    Rect* other = rt.stage().add<Rect>(10, 10);
    TweenParams back;
    back.time = 600;
    back.easing = easing::outBack;
    back.values = {{TweenProperty::Y, 100}};
    start(other, back);

    advanceTo(100);
    // Halfway in time, inQuad gives 0.5 * 0.5 = 0.25 of the 100 units.
    EXPECT_NEAR(box->x, 25, 1e-4);
    double highest = 0;
    // Goes one frame at a time, because the peak lies between the ends and a single long advance
    // would leave no chance to read it. outBack peaks near 1.1, so y should come close to 110.
    while (rt.now() < 600) {
        advanceTo(rt.now() + Runtime::kFrameMs);
        highest = std::max(highest, other->y);
    }
    EXPECT_GT(highest, 105);  // overshoots on the way
    EXPECT_DOUBLE_EQ(other->y, 100);
    EXPECT_DOUBLE_EQ(box->x, 100);
}

TEST_F(TweenTest, AMissingEasingRunsLinearly) {
    TweenParams p;
    p.time = 200;
    // byName gives null here, which the tween has to accept and treat as linear: 50 of 100 at half
    // time.
    p.easing = easing::byName("noSuchCurve");
    p.values = {{TweenProperty::X, 100}};
    ASSERT_NE(start(box, p), 0u);
    advanceTo(100);
    EXPECT_NEAR(box->x, 50, 1e-4);
    advanceTo(200);
    EXPECT_DOUBLE_EQ(box->x, 100);
}

TEST_F(TweenTest, DelayTakesStartValuesLateAndCallbacksRunOnceInOrder) {
    std::vector<std::string> log;
    TweenParams p;
    p.time = 100;
    p.delay = 100;
    p.values = {{TweenProperty::X, 100}};
    p.onStart = [&](DisplayObject& o) { log.push_back("start@" + std::to_string(static_cast<int>(o.x))); };
    p.onComplete = [&](DisplayObject& o) { log.push_back("complete@" + std::to_string(static_cast<int>(o.x))); };
    start(box, p);

    advanceTo(50);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(box->x, 0);
    box->x = 40;  // moved during the delay: the tween starts from here
    advanceTo(170);  // frames at 100 (the start), 133.3 and 166.7
    EXPECT_EQ(log, std::vector<std::string>{"start@40"});
    // The run goes from 40 to 100 and began at 100 ms. At 166.7 ms two thirds are done: 40 + 60 *
    // 2 / 3 = 80.
    EXPECT_NEAR(box->x, 80, 1e-3);
    advanceTo(1000);
    // onStart sees x before the tween has written to it, and onComplete sees the final value. The
    // long advance shows that neither runs again.
    EXPECT_EQ(log, (std::vector<std::string>{"start@40", "complete@100"}));
}

TEST_F(TweenTest, DeltaValuesAreOffsets) {
    box->x = 10;
    box->rotation = 30;
    TweenParams p;
    p.time = 100;
    p.delta = true;
    p.values = {{TweenProperty::X, 50}, {TweenProperty::Rotation, 360}};
    start(box, p);
    advanceTo(200);
    EXPECT_DOUBLE_EQ(box->x, 60);
    // 30 + 360 = 390: the angle is not wrapped, so a full turn is really animated.
    EXPECT_DOUBLE_EQ(box->rotation, 390);
}

TEST_F(TweenTest, CancelStopsOneAndCancelAllStopsAnObjectsTweens) {
    Rect* other = rt.stage().add<Rect>(10, 10);
    int completed = 0;
    auto make = [&](TweenProperty prop) {
        TweenParams p;
        p.time = 200;
        p.values = {{prop, 100}};
        p.onComplete = [&](DisplayObject&) { ++completed; };
        return p;
    };
    const TweenId xs = start(box, make(TweenProperty::X));
    start(box, make(TweenProperty::Y));
    start(other, make(TweenProperty::X));
    advanceTo(100);
    rt.tweens().cancel(xs);
    // An id that belongs to no tween is ignored.
    rt.tweens().cancel(12345);
    EXPECT_FALSE(rt.tweens().running(xs));
    const double reached = box->x;
    EXPECT_NEAR(reached, 50, 1e-3);
    advanceTo(300);
    EXPECT_DOUBLE_EQ(box->x, reached);  // keeps the value it reached
    EXPECT_DOUBLE_EQ(box->y, 100);
    // The tweens of box's y and other's x finished; the cancelled one must not report completion.
    EXPECT_EQ(completed, 2);

    start(box, make(TweenProperty::X));
    start(box, make(TweenProperty::Y));
    const TweenId others = start(other, make(TweenProperty::Y));
    rt.tweens().cancelAll(box);
    EXPECT_EQ(rt.tweens().count(), 1u);
    EXPECT_TRUE(rt.tweens().running(others));
    // These tweens began at 300 and last 200 ms, so the survivor ends at 500 and brings the total
    // to 3.
    advanceTo(600);
    EXPECT_EQ(completed, 3);
    EXPECT_DOUBLE_EQ(other->y, 100);
}

TEST_F(TweenTest, ARemovedObjectIsLeftAloneAndNeverCompletes) {
    bool completed = false;
    TweenParams p;
    p.time = 200;
    p.values = {{TweenProperty::X, 100}};
    p.onComplete = [&](DisplayObject&) { completed = true; };
    start(box, p);
    // A second object that nothing holds once it is removed: its tween must not reach it.
    Rect* gone = rt.stage().add<Rect>(10, 10);
    start(gone, p);
    advanceTo(100);
    // hold keeps box readable after its removal, so its x can be compared later. gone gets no such
    // holder and must not be touched again through its pointer.
    auto hold = box->shared_from_this();
    box->removeSelf();
    gone->removeSelf();
    const double at = box->x;
    advanceTo(400);
    EXPECT_DOUBLE_EQ(hold->x, at);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rt.tweens().count(), 0u);
    EXPECT_EQ(rt.tweens().to(hold.get(), p, rt.now()), 0u);  // and none can start on it
}

TEST_F(TweenTest, CallbacksMayChainCancelAndRemove) {
    // onComplete starts the next leg (a pulse); onStart of another cancels it; a third removes its
    // own object when done.
    int legs = 0;
    // The first tween ends at x 10 and starts a leg to 20, which starts one to 30; the third call
    // returns without starting more. The function refers to itself by reference, so it must
    // outlive the tweens that carry a copy of it.
    std::function<void(DisplayObject&)> next = [&](DisplayObject& o) {
        if (++legs >= 3) return;
        TweenParams p;
        p.time = 100;
        p.values = {{TweenProperty::X, o.x + 10}};
        p.onComplete = next;
        rt.tweens().to(&o, p, rt.now());
    };
    TweenParams first;
    first.time = 100;
    first.values = {{TweenProperty::X, 10}};
    first.onComplete = next;
    start(box, first);

    Rect* quitter = rt.stage().add<Rect>(10, 10);
    TweenId self = 0;
    TweenParams q;
    q.values = {{TweenProperty::X, 500}};
    // Reads self when called, so it depends on onStart running in a later frame, after start() has
    // returned the id. Cancelling here must also stop the first write, which leaves x at 0.
    q.onStart = [&](DisplayObject&) { rt.tweens().cancel(self); };
    self = start(quitter, q);

    Rect* doomed = rt.stage().add<Rect>(10, 10);
    TweenParams d;
    d.time = 50;
    d.values = {{TweenProperty::Y, 5}};
    // The object may be destroyed inside its own callback, so the tween engine must not use it
    // afterwards.
    d.onComplete = [](DisplayObject& o) { o.removeSelf(); };
    start(doomed, d);

    advanceTo(1000);
    EXPECT_EQ(legs, 3);
    EXPECT_DOUBLE_EQ(box->x, 30);
    EXPECT_DOUBLE_EQ(quitter->x, 0);
    EXPECT_EQ(rt.stage().numChildren(), 3u);  // the scene layer, box and quitter
    EXPECT_EQ(rt.tweens().count(), 0u);
}

}  // namespace
}  // namespace sluice::platform

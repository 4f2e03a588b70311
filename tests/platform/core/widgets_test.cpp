/*
 * Exercises push buttons and scroll views from the outside: touches go in through the runtime's
 * dispatcher, and the tests check reported events, widget state and rendered pixels. Listeners in
 * the fixtures copy what they hear into log or scrolls. Coasting and spring-back happen as frames
 * run, so they need rt.advance(), whereas a drag takes effect at once. The last test joins both
 * widgets, with a scroll view taking a touch from a button inside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"
#include "platform/widgets/scroll_view.h"

namespace sluice::platform {
namespace {

using coretest::closeTo;
using coretest::kGreen;
using coretest::kRed;
using sluice::testing::ScratchFolder;

// Keeps copies of the event's fields, so entries can be compared after the callback has returned.
struct Logged {
    TouchPhase phase;
    PushButton* target;
    double x, y, xStart, yStart;
};

class WidgetTest : public ::testing::Test {
protected:
    void touch(TouchPhase phase, double x, double y) { rt.touches().touch(phase, x, y); }

    Runtime rt{RuntimeOptions{640, 960}};
    ScratchFolder dir{"widgets"};
};

// An image button: green normally, red while pressed, its box at (200, 300)..(300, 340).
class ImageButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        // The pictures have to exist before create() is called, since a button whose file is
        // missing is not made. A failed assertion in SetUp also keeps the test body from running,
        // so the tests can use button without a null check.
        ASSERT_TRUE(coretest::writeSolidPicture(dir.file("normal.png"), 100, 40, kGreen));
        ASSERT_TRUE(coretest::writeSolidPicture(dir.file("over.png"), 100, 40, kRed));
        ButtonOptions o;
        o.id = "btn";
        o.defaultFile = dir.file("normal.png");
        o.overFile = dir.file("over.png");
        o.onEvent = [this](const ButtonEvent& e) {
            log.push_back({e.phase, e.target, e.x, e.y, e.xStart, e.yStart});
            return true;
        };
        button = PushButton::create(rt.stage(), o);
        ASSERT_NE(button, nullptr);
        // x and y place the top left corner of the button, not its centre.
        button->x = 200;
        button->y = 300;
    }
    // Renders the whole stage and samples the middle of the button: 200 + 100 / 2 and 300 + 40 /
    // 2.
    Color shown() { return coretest::renderFrame(rt, 640, 960, dir).at(250, 320); }

    PushButton* button = nullptr;
    std::vector<Logged> log;
};

TEST_F(ImageButtonTest, ReportsPhasesAndShowsThePressedPictureWhileHeldOver) {
    EXPECT_EQ(button->buttonWidth(), 100);
    EXPECT_EQ(button->buttonHeight(), 40);
    EXPECT_TRUE(closeTo(shown(), kGreen));

    touch(TouchPhase::Began, 210, 305);
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(closeTo(shown(), kRed));
    // The point is far outside the box, yet the button still hears the move, because it keeps the
    // touch from Began until the end. Being held and being shown as pressed are thus separate
    // states.
    touch(TouchPhase::Moved, 500, 600);  // slides off: the normal picture again
    EXPECT_FALSE(button->pressed());
    EXPECT_TRUE(closeTo(shown(), kGreen));
    touch(TouchPhase::Moved, 290, 335);  // and back on
    EXPECT_TRUE(closeTo(shown(), kRed));
    touch(TouchPhase::Ended, 290, 335);
    EXPECT_FALSE(button->pressed());
    EXPECT_TRUE(closeTo(shown(), kGreen));

    // Sliding off and back is reported as plain Moved events; leaving the box does not produce a
    // Cancelled by itself.
    ASSERT_EQ(log.size(), 4u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended};
    const double xs[] = {210, 500, 290, 290}, ys[] = {305, 600, 335, 335};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].phase, phases[i]) << i;
        EXPECT_EQ(log[i].target, button);
        EXPECT_DOUBLE_EQ(log[i].x, xs[i]);
        EXPECT_DOUBLE_EQ(log[i].y, ys[i]);
        EXPECT_DOUBLE_EQ(log[i].xStart, 210);
        EXPECT_DOUBLE_EQ(log[i].yStart, 305);
    }
}

TEST_F(ImageButtonTest, AReleaseAwayIsNotAPress) {
    touch(TouchPhase::Began, 250, 320);
    touch(TouchPhase::Moved, 250, 500);
    touch(TouchPhase::Ended, 250, 500);
    ASSERT_EQ(log.size(), 3u);
    // The finger was lifted with Ended, but the button reports Cancelled in its place, so a
    // handler can take Ended as a completed press.
    EXPECT_EQ(log.back().phase, TouchPhase::Cancelled);
    EXPECT_FALSE(button->pressed());
    // The edge of the box belongs to what lies beyond it.
    log.clear();
    touch(TouchPhase::Began, 250, 320);
    // The box covers 200 up to but not including 300, so a release at exactly 300 counts as
    // outside.
    touch(TouchPhase::Ended, 300, 320);
    EXPECT_EQ(log.back().phase, TouchPhase::Cancelled);
}

TEST_F(ImageButtonTest, ADisabledButtonReportsNothingAndLetsTheTouchThrough) {
    Rect* below = rt.stage().add<Rect>(400, 400);
    below->x = 250;
    below->y = 320;
    // The rectangle spans 50..450 by 120..520 and would cover the button, having been added later.
    // At the back it gets just what the button lets through.
    below->toBack();
    int belowTouches = 0;
    // Counts the touch and answers true in one expression, as the count is above 0 from the first
    // call on.
    below->addTouchListener([&](const TouchEvent&) { return ++belowTouches > 0; });

    button->setEnabled(false);
    touch(TouchPhase::Began, 250, 320);
    touch(TouchPhase::Ended, 250, 320);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(belowTouches, 2);

    // Disabled while held: the press ends silently and shows the normal picture.
    button->setEnabled(true);
    touch(TouchPhase::Began, 250, 320);
    // The button drops the held touch here without a Cancelled event, so Began stays the single
    // entry even after the finger is lifted.
    button->setEnabled(false);
    EXPECT_TRUE(closeTo(shown(), kGreen));
    touch(TouchPhase::Ended, 250, 320);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].phase, TouchPhase::Began);
}

TEST_F(WidgetTest, TextButtonsShowTheirLabelAndDrawChildrenOnTop) {
    ButtonOptions o;
    o.label = "Play";
    o.width = 240;
    o.height = 80;
    PushButton* b = PushButton::create(rt.stage(), o);
    ASSERT_NE(b, nullptr);
    b->x = 100;
    b->y = 100;
    EXPECT_EQ(b->displayText(), "Play");
    EXPECT_NEAR(b->contentWidth(), 240, 1);
    EXPECT_NEAR(b->contentHeight(), 80, 1);
    b->setLabel("Stop");
    EXPECT_EQ(b->displayText(), "Stop");

    Rect* badge = b->add<Rect>(20, 20);
    // Child positions count from the button's top left corner, so the badge's centre is at (130,
    // 140) on the stage and its right edge at 140.
    badge->x = 30;  // over the face, left of the label
    badge->y = 40;
    badge->color = kRed;
    const auto frame = coretest::renderFrame(rt, 640, 960, dir);
    EXPECT_TRUE(closeTo(frame.at(130, 140), kRed));
    // The label drew something dark on the light face.
    EXPECT_GT(frame.count(180, 110, 260, 170, [](Color c) { return c.r < 120; }), 20);

    ButtonOptions broken;
    broken.defaultFile = dir.file("missing.png");
    EXPECT_EQ(PushButton::create(rt.stage(), broken), nullptr);
    // The failed create() must leave nothing behind on the stage.
    EXPECT_EQ(rt.stage().numChildren(), 2u);  // the scene layer and b
}

// A 300 by 400 view at (0, 0) onto a 300 by 1000 column (or as the options say).
class ScrollTest : public WidgetTest {
protected:
    // Replaces any listener in the options with one that records the phase and adds "!" when an
    // end of the range was reached.
    ScrollView* make(ScrollViewOptions o) {
        o.listener = [this](const ScrollEvent& e) {
            scrolls.push_back(std::string(touchPhaseName(e.phase)) + (e.limitReached ? "!" : ""));
            return true;
        };
        return rt.stage().add<ScrollView>(o);
    }
    // With 400 of 1000 units visible, the content's y runs from 0 at the top to 400 - 1000 = -600
    // at the bottom.
    static ScrollViewOptions column() {
        ScrollViewOptions o;
        o.width = 300;
        o.height = 400;
        o.scrollHeight = 1000;
        return o;
    }
    // Splits the way into equal moves: 300 to 200 in 4 steps gives 275, 250, 225 and 200. The
    // clock stands still meanwhile, so no frame runs between moves, and Ended repeats the last
    // point without adding movement.
    void drag(double x0, double y0, double x1, double y1, int steps = 4) {
        touch(TouchPhase::Began, x0, y0);
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        }
        touch(TouchPhase::Ended, x1, y1);
    }
    std::vector<std::string> scrolls;
};

TEST_F(ScrollTest, SizesAndLocks) {
    ScrollViewOptions o = column();
    o.horizontalScrollDisabled = true;
    o.friction = 0;
    ScrollView* v = make(o);
    Rect* tall = v->content().add<Rect>(300, 1000);
    tall->x = 150;
    tall->y = 500;
    EXPECT_EQ(v->viewWidth(), 300);
    EXPECT_EQ(v->viewHeight(), 400);
    EXPECT_EQ(v->scrollWidth(), 300);  // defaults to the visible size
    EXPECT_EQ(v->scrollHeight(), 1000);
    EXPECT_NEAR(v->contentHeight(), 400, 1e-9);  // the clip bounds what is seen

    // Moves 50 right and 100 up. The sideways part is dropped by the lock, and with friction 0
    // nothing coasts on after the release.
    drag(150, 300, 200, 200);
    EXPECT_DOUBLE_EQ(v->contentPosition().x, 0);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -100);
    EXPECT_EQ(scrolls, (std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "ended"}));

    ScrollViewOptions locked = column();
    locked.verticalScrollDisabled = true;
    locked.scrollWidth = 900;
    locked.friction = 0;
    ScrollView* h = make(locked);
    // Both views cover the same area, so the second has to be in front to receive the drag.
    h->toFront();
    drag(250, 200, 100, 100);
    EXPECT_DOUBLE_EQ(h->contentPosition().x, -150);
    EXPECT_DOUBLE_EQ(h->contentPosition().y, 0);
}

TEST_F(ScrollTest, BounceLetsTheContentLagPastAnEndAndSpringsBack) {
    ScrollViewOptions o = column();
    o.friction = 0;
    ScrollView* v = make(o);
    drag(150, 100, 150, 200);  // pulls the top down by 100
    EXPECT_EQ(scrolls.back(), "ended");
    EXPECT_EQ(scrolls[scrolls.size() - 2], "moved!");
    // Past an end the content follows at half the finger's distance: 100 units of pull give 50.
    EXPECT_DOUBLE_EQ(v->contentPosition().y, 50);
    rt.advance(150);
    EXPECT_GT(v->contentPosition().y, 0);
    EXPECT_LT(v->contentPosition().y, 50);
    rt.advance(400);
    // After 550 ms in all the spring has finished and rests exactly on the end, not merely near
    // it.
    EXPECT_DOUBLE_EQ(v->contentPosition().y, 0);

    // Past the bottom the same happens towards the lowest position, -600.
    drag(150, 390, 150, 0);
    // One drag covers 390 of the 600 units, so it takes a second to pass the bottom.
    drag(150, 390, 150, 0);
    EXPECT_LT(v->contentPosition().y, -600);
    rt.advance(600);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -600);
}

TEST_F(ScrollTest, WithoutBounceTheEndsHold) {
    ScrollViewOptions o = column();
    o.isBounceEnabled = false;
    o.friction = 0;
    ScrollView* v = make(o);
    drag(150, 100, 150, 300);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, 0);
    // The content did not move, but the event still tells the listener that an end was reached.
    EXPECT_EQ(scrolls[scrolls.size() - 2], "moved!");
    drag(150, 390, 150, 0);
    drag(150, 390, 150, 0);
    // Two drags ask for -780 and are held at -600. The later advance shows that there is nothing
    // to spring back from.
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -600);
    rt.advance(500);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -600);
}

TEST_F(ScrollTest, FrictionDecidesHowFarTheContentCoasts) {
    ScrollViewOptions still = column();
    still.friction = 0;
    ScrollView* a = make(still);
    drag(150, 300, 150, 200);
    rt.advance(1000);
    EXPECT_DOUBLE_EQ(a->contentPosition().y, -100);
    // Removed so that the second view alone receives the next drag.
    a->removeSelf();

    ScrollViewOptions slippery = column();
    slippery.friction = 0.9;
    ScrollView* b = make(slippery);
    drag(150, 300, 150, 200);  // the last move was 25 units
    const double released = b->contentPosition().y;
    EXPECT_DOUBLE_EQ(released, -100);
    // The speed shrinks by the factor 0.9 with each frame, so three frames should cover roughly 25
    // + 22.5 + 20.25 = 67.75 units, well short of the full way.
    rt.advance(Runtime::kFrameMs * 3);
    const double coasting = b->contentPosition().y;
    EXPECT_LT(coasting, released);
    rt.advance(3000);
    const double rest = b->contentPosition().y;
    EXPECT_LT(rest, coasting);
    // The resting place stays clear of the bottom, so the spring has no part in the result and the
    // distance reflects friction alone.
    EXPECT_GT(rest, -600);
    // About 25 / (1 - 0.9) = 250 units of coasting in all.
    EXPECT_NEAR(rest, -350, 10);
    rt.advance(1000);
    // Exact equality means that the motion has really ended; steps that just kept shrinking would
    // still creep a little.
    EXPECT_DOUBLE_EQ(b->contentPosition().y, rest);
}

TEST_F(ScrollTest, ScrollToPositionMovesOverTimeThenReports) {
    ScrollView* v = make(column());
    int done = 0;
    v->scrollToPosition(0, -300, 300, [&] { ++done; });
    rt.advance(150);
    EXPECT_LT(v->contentPosition().y, 0);
    EXPECT_GT(v->contentPosition().y, -300);
    EXPECT_EQ(done, 0);
    // Brings the total to 350 ms, past the 300 asked for, and done must have been counted once.
    rt.advance(200);
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -300);
    EXPECT_EQ(done, 1);
    // With a time of 0 the move and the callback both happen inside the call, so no advance is
    // needed before checking.
    v->scrollToPosition(0, -120, 0, [&] { ++done; });
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -120);
    EXPECT_EQ(done, 2);
}

TEST_F(ScrollTest, TakingFocusFromAButtonInsideCancelsItsPress) {
    ScrollViewOptions o = column();
    o.friction = 0;
    ScrollView* v = make(o);
    std::vector<TouchPhase> presses;
    ButtonOptions bo;
    bo.label = "Row";
    bo.width = 300;
    bo.height = 100;
    bo.onEvent = [&](const ButtonEvent& e) {
        // Recorded before takeFocus() is called, because that call makes the button report
        // Cancelled; the list then reads Moved, Cancelled.
        presses.push_back(e.phase);
        // A drag that starts on the button scrolls the list instead.
        if (e.phase == TouchPhase::Moved && std::abs(e.y - e.yStart) > 10) {
            // Builds the event by hand from the button's data, keeping the start point and touch
            // id so that the view continues the same touch. The content therefore moves at once by
            // 185 - 200 = -15.
            v->takeFocus(TouchEvent{TouchPhase::Moved, e.x, e.y, e.xStart, e.yStart, e.touchId, nullptr});
        }
        return true;
    };
    PushButton* row = PushButton::create(v->content(), bo);
    ASSERT_NE(row, nullptr);
    row->y = 150;  // 150..250

    touch(TouchPhase::Began, 150, 200);
    touch(TouchPhase::Moved, 150, 185);
    EXPECT_EQ(rt.touches().focus(), v);
    EXPECT_FALSE(row->pressed());
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -15);
    touch(TouchPhase::Moved, 150, 120);
    touch(TouchPhase::Ended, 150, 120);
    // Measured from the original press at 200: 120 - 200 = -80, so the 15 units moved at the
    // takeover are not lost or counted twice.
    EXPECT_DOUBLE_EQ(v->contentPosition().y, -80);
    EXPECT_EQ(presses, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Cancelled}));
    // There is no "began", since the press went to the button and the view joined with a Moved.
    EXPECT_EQ(scrolls, (std::vector<std::string>{"moved", "moved", "ended"}));
}

}  // namespace
}  // namespace sluice::platform

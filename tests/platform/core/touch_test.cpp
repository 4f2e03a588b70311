/*
 * Sends synthetic touches into a 640 by 960 Runtime and checks which display objects hear them, in
 * what order and with what data. touch() feeds the runtime's dispatcher, which calls the listeners
 * of objects under the point; these append to log and events in the fixture, and the expectations
 * read them back. take() empties log between steps, while events keeps growing through a test.
 * Siblings added later lie above earlier ones, so the order of creation matters wherever squares
 * overlap.
 */
#include "platform/input/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/scroll_view.h"

namespace sluice::platform {
namespace {

class TouchTest : public ::testing::Test {
protected:
    // A 100 by 100 square centred at (x, y) whose listener logs "id:phase" and answers `answer`.
    Rect* square(Group& parent, const std::string& id, double x, double y, bool answer = false) {
        // The parent keeps the square alive; the caller and the listener hold plain pointers,
        // which go stale once the square is removed and nothing else holds it.
        Rect* r = parent.add<Rect>(100, 100);
        r->id = id;
        r->x = x;
        r->y = y;
        r->addTouchListener([this, r, answer](const TouchEvent& e) {
            log.push_back(r->id + ":" + touchPhaseName(e.phase));
            events.push_back(e);
            return answer;
        });
        return r;
    }
    void touch(TouchPhase phase, double x, double y) { rt.touches().touch(phase, x, y); }
    void tap(double x, double y) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }
    // Hands over the log and leaves an empty one, so each expectation sees just the entries since
    // the previous take().
    std::vector<std::string> take() { return std::exchange(log, {}); }

    Runtime rt{RuntimeOptions{640, 960}};
    // Must stay declared after rt: members are initialised in declaration order, and this group is
    // created on rt's stage.
    Group& root = *rt.stage().add<Group>();
    std::vector<std::string> log;
    std::vector<TouchEvent> events;
};

TEST_F(TouchTest, BeganGoesTopmostFirstUntilAListenerAnswersTrue) {
    square(root, "bottom", 100, 100);
    Rect* middle = square(root, "middle", 120, 120);
    Group* top = root.add<Group>();
    square(*top, "top", 130, 130);
    top->addTouchListener([this](const TouchEvent&) {
        log.push_back("group");
        return false;
    });

    // The squares span 50..150, 70..170 and 80..180 on both axes, so 110 lies in all three. The
    // group is hit through its child and hears the touch after it, before the search moves on to
    // the siblings below.
    touch(TouchPhase::Began, 110, 110);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "group", "middle:began", "bottom:began"}));
    touch(TouchPhase::Began, 60, 60);  // only the bottom square is here
    EXPECT_EQ(take(), std::vector<std::string>{"bottom:began"});

    // middle now has two listeners. The first still logs and answers false, but one true among
    // them is enough to stop the search before bottom.
    middle->addTouchListener([](const TouchEvent&) { return true; });
    touch(TouchPhase::Began, 110, 110);
    EXPECT_EQ(take(), (std::vector<std::string>{"top:began", "group", "middle:began"}));

    // The overlay is above the whole stage.
    square(rt.overlay(), "overlay", 110, 110, true);
    touch(TouchPhase::Began, 110, 110);
    EXPECT_EQ(take(), std::vector<std::string>{"overlay:began"});
}

TEST_F(TouchTest, PhasesCarryPositionStartAndTarget) {
    Rect* r = square(root, "r", 300, 300);
    touch(TouchPhase::Began, 290, 295);
    // The three points all lie within 250..350, so r hears each phase by being under the finger,
    // with no focus set.
    touch(TouchPhase::Moved, 310, 320);
    touch(TouchPhase::Ended, 320, 330);
    ASSERT_EQ(events.size(), 3u);
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    const double xs[] = {290, 310, 320}, ys[] = {295, 320, 330};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].phase, phases[i]);
        EXPECT_EQ(events[i].target, r);
        EXPECT_DOUBLE_EQ(events[i].x, xs[i]);
        EXPECT_DOUBLE_EQ(events[i].y, ys[i]);
        EXPECT_DOUBLE_EQ(events[i].xStart, 290);
        EXPECT_DOUBLE_EQ(events[i].yStart, 295);
    }
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Cancelled, 300, 300);
    EXPECT_EQ(events.back().phase, TouchPhase::Cancelled);
}

TEST_F(TouchTest, HitsFollowTheShapeOfTurnedObjects) {
    Rect* r = square(root, "diamond", 300, 300);
    r->rotation = 45;
    // The half diagonal is 50 * sqrt(2), about 70.7. This point is 60 straight below the centre,
    // so it is inside; the next one is 45 + 45 = 90 away measured along both axes, so it is
    // outside.
    touch(TouchPhase::Began, 300, 360);  // inside the diamond, outside the unturned square
    touch(TouchPhase::Began, 345, 345);  // a corner of the unturned square, outside the diamond
    EXPECT_EQ(take(), std::vector<std::string>{"diamond:began"});
}

TEST_F(TouchTest, HiddenOrTransparentObjectsTakeTouchesOnlyWhenHitTestable) {
    Rect* hidden = square(root, "hidden", 100, 100);
    hidden->isVisible = false;
    Rect* clear = square(root, "clear", 300, 100);
    clear->alpha = 0;
    Group* hiddenGroup = root.add<Group>();
    hiddenGroup->isVisible = false;
    // The square itself is visible and opaque; its hidden parent alone keeps touches from it.
    square(*hiddenGroup, "inHiddenGroup", 500, 100);
    // A group hit through a child that is fully transparent.
    Group* holder = root.add<Group>();
    Rect* ghost = holder->add<Rect>(100, 100);
    ghost->x = 100;
    ghost->y = 300;
    ghost->alpha = 0;
    holder->addTouchListener([this](const TouchEvent&) {
        log.push_back("holder");
        return true;
    });

    tap(100, 100);
    tap(300, 100);
    tap(500, 100);
    tap(100, 300);
    EXPECT_TRUE(take().empty());

    hidden->isHitTestable = true;
    clear->isHitTestable = true;
    // ghost has no listener. Making it hit-testable lets its parent, holder, be hit through it.
    // The hidden group is left as it was, so the third touch below still logs nothing.
    ghost->isHitTestable = true;
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Began, 300, 100);
    touch(TouchPhase::Began, 500, 100);
    touch(TouchPhase::Began, 100, 300);
    EXPECT_EQ(take(), (std::vector<std::string>{"hidden:began", "clear:began", "holder"}));
}

TEST_F(TouchTest, FocusSendsLaterPhasesToTheFocusedObjectAlone) {
    square(root, "under", 100, 100);
    Rect* grabber = square(root, "grabber", 100, 100);
    // Runs after the logging listener that square() added, so grabber:began is logged before the
    // focus is set.
    grabber->addTouchListener([this, grabber](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) rt.touches().setFocus(grabber, e.id);
        return false;  // the focus alone ends the search, whatever the answer
    });
    square(root, "elsewhere", 400, 400);

    touch(TouchPhase::Began, 100, 100);
    // The finger is now over "elsewhere", 300 units from grabber, yet the focused object gets this
    // phase and the next. Ended then clears the focus.
    touch(TouchPhase::Moved, 400, 400);
    touch(TouchPhase::Ended, 400, 400);
    EXPECT_EQ(take(), (std::vector<std::string>{"grabber:began", "grabber:moved", "grabber:ended"}));
    EXPECT_EQ(rt.touches().focus(), nullptr);

    // Without focus, later phases go to whatever is under the finger.
    touch(TouchPhase::Began, 400, 400);
    // Moved does not set the focus in grabber's listener, and both squares here answer false, so
    // the search passes through to "under".
    touch(TouchPhase::Moved, 100, 100);
    EXPECT_EQ(take(), (std::vector<std::string>{"elsewhere:began", "grabber:moved", "under:moved"}));
    touch(TouchPhase::Ended, 100, 100);
    take();

    // A focused object that is removed lets the touch go and is not called again.
    auto hold = grabber->shared_from_this();
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(rt.touches().focus(), grabber);
    take();
    // hold keeps grabber alive past its removal, so a stray call would show up as a log entry
    // rather than reach a destroyed object.
    grabber->removeSelf();
    EXPECT_EQ(rt.touches().focus(), nullptr);
    touch(TouchPhase::Moved, 120, 120);
    touch(TouchPhase::Ended, 120, 120);
    // rfind with position 0 returns 0 just when the entry starts with the prefix. Entries from
    // "under" are allowed, as it still lies under the finger.
    for (const auto& entry : take()) EXPECT_NE(entry.rfind("grabber:", 0), 0u) << entry;
}

TEST_F(TouchTest, AQuickReleaseInPlaceIsATapAndADragIsNot) {
    Rect* r = square(root, "r", 300, 300);
    std::vector<TapEvent> taps;
    r->addTapListener([&](const TapEvent& e) {
        taps.push_back(e);
        return true;
    });

    tap(300, 300);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].target, r);
    EXPECT_DOUBLE_EQ(taps[0].x, 300);
    EXPECT_EQ(taps[0].numTaps, 1);

    // Each case presses at x 300, waits holdMs, moves to moveX and finishes at endX. The drag to
    // 340 and back shows that the farthest point counts, not just where the finger is lifted.
    struct Case {
        const char* what;
        double moveX, endX;
        double holdMs;
        bool cancel;
        bool isTap;
    };
    const Case cases[] = {
        {"a wobble within the slop", 305, 304, 0, false, true},
        {"a drag away and back", 340, 300, 0, false, false},
        {"a release away", 300, 330, 0, false, false},
        {"a long press", 300, 300, 600, false, false},
        {"a cancelled touch", 300, 300, 0, true, false},
    };
    for (const auto& c : cases) {
        taps.clear();
        touch(TouchPhase::Began, 300, 300);
        // The hold is measured on the runtime's own clock, so 600 ms pass here without any real
        // waiting.
        rt.advance(c.holdMs);
        touch(TouchPhase::Moved, c.moveX, 300);
        touch(c.cancel ? TouchPhase::Cancelled : TouchPhase::Ended, c.endX, 300);
        EXPECT_EQ(taps.size(), c.isTap ? 1u : 0u) << c.what;
    }
}

TEST_F(TouchTest, ClippedGroupsTakeNoTouchesOutsideTheirClip) {
    ScrollViewOptions options;
    options.width = 200;
    options.height = 200;
    std::vector<std::string> scrolls;
    options.listener = [&](const ScrollEvent& e) {
        scrolls.push_back(touchPhaseName(e.phase));
        return true;
    };
    auto* view = root.add<ScrollView>(options);
    view->x = 100;
    view->y = 100;
    // Reaches from x 150 to 450 in content coordinates; only 150..300 is inside the view.
    Rect* wide = view->content().add<Rect>(300, 100);
    // Content coordinates start at the view's top left corner, so on the stage this covers x
    // 150..450 and y 100..200.
    wide->x = 200;
    wide->y = 50;
    wide->addTouchListener([this](const TouchEvent& e) {
        log.push_back(std::string("wide:") + touchPhaseName(e.phase));
        return true;
    });
    square(root, "behind", 400, 150);
    // With the view in front, a missing clip test would let "wide" answer true at (400, 150) and
    // "behind" would stay silent.
    view->toFront();

    touch(TouchPhase::Began, 250, 150);
    EXPECT_EQ(take(), std::vector<std::string>{"wide:began"});
    touch(TouchPhase::Ended, 250, 150);
    take();
    touch(TouchPhase::Began, 400, 150);  // over the clipped part of "wide"
    EXPECT_EQ(take(), std::vector<std::string>{"behind:began"});
    touch(TouchPhase::Ended, 400, 150);
    take();
    // Inside the view but off the content, the view itself takes the touch.
    touch(TouchPhase::Began, 120, 280);
    EXPECT_TRUE(take().empty());
    // A single entry, because "wide" answered true to the earlier touches inside the view and so
    // kept them from it.
    EXPECT_EQ(scrolls, std::vector<std::string>{"began"});
}

TEST_F(TouchTest, AnObjectRemovedDuringDispatchGetsNothingMore) {
    Rect* below = square(root, "below", 100, 100);
    Rect* top = root.add<Rect>(100, 100);
    top->x = top->y = 100;
    // top does not log, so any entry would come from below. One touch is sent, since below may be
    // destroyed by the removal and the listener must not use its pointer again.
    top->addTouchListener([below](const TouchEvent&) {
        below->removeSelf();
        return false;
    });
    touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(root.numChildren(), 1u);
}

}  // namespace
}  // namespace sluice::platform

#include "platform/alert/alert_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/tree_dump.h"
#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

class AlertTest : public ::testing::Test {
protected:
    int show(std::vector<std::string> buttons, const std::string& title = "Title") {
        return rt.alerts().show(title, "The message", std::move(buttons), [this](int n) { answers.push_back(n); });
    }
    // The centre of a shown object, in content coordinates.
    Vec2 centreOf(const std::string& id) {
        DisplayObject* o = findVisibleById(rt, id);
        if (!o) return {-1, -1};
        const Bounds b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void tap(Vec2 p) {
        rt.touches().touch(TouchPhase::Began, p.x, p.y);
        rt.touches().touch(TouchPhase::Ended, p.x, p.y);
    }

    Runtime rt{RuntimeOptions{640, 960}};
    std::vector<int> answers;
};

TEST_F(AlertTest, ShowsItsTextAndAnswersThePressedButton) {
    show({"Cancel", "OK"});
    ASSERT_EQ(rt.alerts().count(), 1u);
    const auto* info = rt.alerts().topmost();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title, "Title");
    EXPECT_EQ(info->message, "The message");
    EXPECT_EQ(info->buttons, (std::vector<std::string>{"Cancel", "OK"}));
    ASSERT_NE(findVisibleById(rt, "alertTitle"), nullptr);
    EXPECT_EQ(findVisibleById(rt, "alertTitle")->displayText(), "Title");
    EXPECT_EQ(findVisibleById(rt, "alertMessage")->displayText(), "The message");

    EXPECT_FALSE(rt.alerts().pressButton(3));
    EXPECT_FALSE(rt.alerts().pressButton(0));
    EXPECT_EQ(rt.alerts().count(), 1u);
    EXPECT_TRUE(rt.alerts().pressButton(2));
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_EQ(rt.alerts().count(), 0u);
    EXPECT_EQ(rt.overlay().numChildren(), 0u);
    EXPECT_FALSE(rt.alerts().pressButton(1));
}

TEST_F(AlertTest, ButtonsAnswerTouchesAndAReleaseAwayAnswersNothing) {
    show({"One", "Two", "Three"});
    const Vec2 first = centreOf("alertButton1"), third = centreOf("alertButton3");
    ASSERT_GE(first.x, 0);
    ASSERT_GE(third.x, 0);
    // Stacked buttons each have their own place.
    EXPECT_GT(third.y, first.y + 60);

    rt.touches().touch(TouchPhase::Began, third.x, third.y);
    rt.touches().touch(TouchPhase::Moved, third.x, third.y - 300);
    rt.touches().touch(TouchPhase::Ended, third.x, third.y - 300);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(rt.alerts().count(), 1u);

    tap(third);
    EXPECT_EQ(answers, std::vector<int>{3});
    EXPECT_EQ(rt.alerts().count(), 0u);

    // No buttons given: one "OK" button.
    show({});
    EXPECT_EQ(rt.alerts().topmost()->buttons, std::vector<std::string>{"OK"});
    tap(centreOf("alertButton1"));
    EXPECT_EQ(answers, (std::vector<int>{3, 1}));
}

TEST_F(AlertTest, TheScreenUnderAnAlertGetsNoTouchesOrTaps) {
    Rect* under = rt.stage().add<Rect>(640, 960);
    under->x = 320;
    under->y = 480;
    int touches = 0, taps = 0;
    under->addTouchListener([&](const TouchEvent&) { return ++touches > 0; });
    under->addTapListener([&](const TapEvent&) { return ++taps > 0; });

    const int id = show({"OK"});
    for (Vec2 p : {Vec2{20, 20}, Vec2{320, 480}, Vec2{620, 940}}) tap(p);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(taps, 0);

    rt.alerts().cancel(id);  // closes without an answer
    EXPECT_TRUE(answers.empty());
    tap({20, 20});
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, TheTopmostAlertAnswersFirstAndAnswersMayOpenAnother) {
    rt.alerts().show("First", "", {"A", "B"}, [this](int n) {
        answers.push_back(10 + n);
        rt.alerts().show("Follow-up", "", {"Done"}, [this](int m) { answers.push_back(100 + m); });
    });
    show({"X", "Y"}, "Second");
    EXPECT_EQ(rt.alerts().topmost()->title, "Second");
    rt.alerts().pressButton(1);
    EXPECT_EQ(rt.alerts().topmost()->title, "First");
    rt.alerts().pressButton(2);
    ASSERT_EQ(rt.alerts().count(), 1u);
    EXPECT_EQ(rt.alerts().topmost()->title, "Follow-up");
    tap(centreOf("alertButton1"));
    EXPECT_EQ(answers, (std::vector<int>{1, 12, 101}));
    EXPECT_EQ(rt.alerts().count(), 0u);
}

}  // namespace
}  // namespace sluice::platform

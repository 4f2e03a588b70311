/*
 * Drives alerts on a 640 by 960 screen with simulated touches and direct button presses, and
 * checks which button numbers, counted from 1, come back. The fixture's show() adds each answer to
 * a shared list, so a test sees both the answers and their order. A test that taps first looks up
 * the button's centre, which works only while the alert is on the screen. Answering or cancelling
 * closes an alert, so the open count is checked next to the answers.
 */
#include "platform/alert/alert_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/tree_dump.h"
#include "platform/display/text.h"
#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

class AlertTest : public ::testing::Test {
protected:
    // Returns the alert's id, which cancel() takes. The callback appends to answers, so several
    // alerts in one test leave their answers in the order they were given.
    int show(std::vector<std::string> buttons, const std::string& title = "Title") {
        return rt.alerts().show(title, "The message", std::move(buttons), [this](int n) { answers.push_back(n); });
    }
    // The centre of a shown object, in content coordinates.
    Vec2 centreOf(const std::string& id) {
        DisplayObject* o = findVisibleById(rt, id);
        // This point is off the screen, so a caller can tell a missing object by its negative x.
        if (!o) return {-1, -1};
        const Bounds b = o->contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // Press and release share one point with no move between them, which makes a complete tap.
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

    // Numbers outside 1 to 2 are refused, and the refusal must leave the alert open and
    // unanswered.
    EXPECT_FALSE(rt.alerts().pressButton(3));
    EXPECT_FALSE(rt.alerts().pressButton(0));
    EXPECT_EQ(rt.alerts().count(), 1u);
    EXPECT_TRUE(rt.alerts().pressButton(2));
    EXPECT_EQ(answers, std::vector<int>{2});
    EXPECT_EQ(rt.alerts().count(), 0u);
    // The alert's view lives in the overlay and has to leave it together with the alert.
    EXPECT_EQ(rt.overlay().numChildren(), 0u);
    EXPECT_FALSE(rt.alerts().pressButton(1));
}

TEST_F(AlertTest, ButtonsAnswerTouchesAndAReleaseAwayAnswersNothing) {
    show({"One", "Two", "Three"});
    // Both points are taken while the alert is open. The third stays valid after the drag below,
    // because that drag does not close the alert.
    const Vec2 first = centreOf("alertButton1"), third = centreOf("alertButton3");
    ASSERT_GE(first.x, 0);
    ASSERT_GE(third.x, 0);
    // Stacked buttons each have their own place.
    EXPECT_GT(third.y, first.y + 60);

    // The press starts on button 3 but the finger lifts 300 units higher, so no button counts as
    // pressed.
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
    // The list still holds the 3 from the first alert; the default button adds its own number, 1.
    EXPECT_EQ(answers, (std::vector<int>{3, 1}));
}

TEST_F(AlertTest, TheScreenUnderAnAlertGetsNoTouchesOrTaps) {
    // Centred on (320, 480), this rectangle covers 0 to 640 and 0 to 960, so every point tapped
    // below lies on it.
    Rect* under = rt.stage().add<Rect>(640, 960);
    under->x = 320;
    under->y = 480;
    int touches = 0, taps = 0;
    // Counts the event and returns true in a single expression.
    under->addTouchListener([&](const TouchEvent&) { return ++touches > 0; });
    under->addTapListener([&](const TapEvent&) { return ++taps > 0; });

    const int id = show({"OK"});
    // Two points near opposite corners and one in the middle: the alert has to block the whole
    // screen, not just its own box.
    for (Vec2 p : {Vec2{20, 20}, Vec2{320, 480}, Vec2{620, 940}}) tap(p);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(taps, 0);

    rt.alerts().cancel(id);  // closes without an answer
    EXPECT_TRUE(answers.empty());
    tap({20, 20});
    // One tap is two touch events, Began and Ended, but a single tap event.
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, TheTopmostAlertAnswersFirstAndAnswersMayOpenAnother) {
    // The offsets tell the alerts apart in the list: 10 + n comes from "First" and 100 + m from
    // "Follow-up". The callback opens a new alert while its own is being answered, so the manager
    // must cope with show() being called from inside an answer.
    rt.alerts().show("First", "", {"A", "B"}, [this](int n) {
        answers.push_back(10 + n);
        rt.alerts().show("Follow-up", "", {"Done"}, [this](int m) { answers.push_back(100 + m); });
    });
    show({"X", "Y"}, "Second");
    EXPECT_EQ(rt.alerts().topmost()->title, "Second");
    // pressButton() acts on the topmost alert, so this answers "Second" with 1 and uncovers
    // "First".
    rt.alerts().pressButton(1);
    EXPECT_EQ(rt.alerts().topmost()->title, "First");
    rt.alerts().pressButton(2);
    // "First" is closed and "Follow-up" is open, so one alert remains and not two or none.
    ASSERT_EQ(rt.alerts().count(), 1u);
    EXPECT_EQ(rt.alerts().topmost()->title, "Follow-up");
    tap(centreOf("alertButton1"));
    EXPECT_EQ(answers, (std::vector<int>{1, 12, 101}));
    EXPECT_EQ(rt.alerts().count(), 0u);
}

// Whatever an alert is given, the whole of it is on the screen and every button answers a tap;
// text that does not fit is cut short with an ellipsis.
TEST_F(AlertTest, AlertsFitTheScreenWithTheirButtonsWhateverTheirText) {
    // Sentences of 36 characters are added until there are at least 1280, which takes 36 of them
    // and gives 1296.
    std::string words;
    while (words.size() < 1280) words += "The new version brings more levels. ";
    std::string manyWords;
    for (int i = 0; i < 8000; ++i) manyWords += "word ";
    struct Case {
        const char* what;
        std::string title, message;
        std::vector<std::string> buttons;
        // Whether the last line of the message must end in an ellipsis. It stays false where only
        // the title or the labels are long, as they must not cost a short message its text.
        bool messageCut;
    };
    const std::vector<Case> cases{
        {"1.25 KB of words", "Update", words, {"Update", "Next time"}, true},
        {"8,000 words", "Update", manyWords, {"Update", "Next time"}, true},
        {"100,000 characters without a blank", "Update", std::string(100000, 'x'), {"Update", "Next time"}, true},
        {"a long title", std::string(3000, 'T'), "Short.", {"OK"}, false},
        {"long button labels", "Update", "Short.", {std::string(500, 'A'), std::string(500, 'B')}, false},
        {"a long title and message, three buttons", manyWords, manyWords, {"One", "Two", "Three"}, true},
        {"more buttons than the screen has room for", "Pick", words,
         std::vector<std::string>(20, "Choice"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one runtime and one list; clearing it lets each case expect exactly one
        // answer.
        answers.clear();
        rt.alerts().show(c.title, c.message, c.buttons, [this](int n) { answers.push_back(n); });
        DisplayObject* view = findVisibleById(rt, "alert");
        ASSERT_NE(view, nullptr);
        std::vector<std::string> parts{"alertTitle", "alertMessage"};
        for (size_t i = 1; i <= c.buttons.size(); ++i) parts.push_back("alertButton" + std::to_string(i));
        for (const std::string& id : parts) {
            DisplayObject* part = findVisibleById(*view, id);
            // A part that is not visible has no box to check. The tap at the end still proves that
            // the last button is there.
            if (!part) continue;
            const Bounds b = part->contentBounds();
            EXPECT_GE(b.xMin, 0) << id;
            EXPECT_GE(b.yMin, 0) << id;
            EXPECT_LE(b.xMax, 640) << id;
            EXPECT_LE(b.yMax, 960) << id;
        }
        auto* message = dynamic_cast<Text*>(findVisibleById(*view, "alertMessage"));
        ASSERT_NE(message, nullptr);
        ASSERT_FALSE(message->lines().empty());
        const std::string last = message->lines().back();
        // The ellipsis character takes three bytes in UTF-8, the same as three dots, so one length
        // check serves both.
        const bool endsInEllipsis = last.size() >= 3 && (last.ends_with("\xE2\x80\xA6") || last.ends_with("..."));
        EXPECT_EQ(endsInEllipsis, c.messageCut) << last;
        // The alert still knows its whole text.
        EXPECT_EQ(rt.alerts().topmost()->message, c.message);

        // The last button is the one a long text would push off the screen first. If it were not
        // visible, centreOf() would give (-1, -1) and no answer would arrive.
        const int lastButton = static_cast<int>(c.buttons.size());
        tap(centreOf("alertButton" + std::to_string(lastButton)));
        EXPECT_EQ(answers, std::vector<int>{lastButton});
        EXPECT_EQ(rt.alerts().count(), 0u);
    }
}

}  // namespace
}  // namespace sluice::platform

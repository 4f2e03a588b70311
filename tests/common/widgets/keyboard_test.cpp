/*
 * Drives the on-screen keyboard with simulated touches, typed text and key presses, then checks
 * the field's text, the typing buffer and where the keys stand. The fixture registers one frame
 * and field before each test, so a test starts with the keys hidden but an input ready. Taps look
 * a key up by its label and press its centre, while physical typing enters through the runtime's
 * keyboard focus. Both routes fill the same buffer. Slides follow the runtime's clock, so a test
 * advances it before relying on a final position.
 */
#include "common/widgets/keyboard.h"

#include <gtest/gtest.h>

#include "common/widgets/widget_env.h"
#include "platform/app/platform.h"
#include "platform/display/text.h"
#include "platform/input/keyboard_focus.h"

namespace sluice {
namespace {

using platform::Bounds;
using platform::Color;
using platform::TouchPhase;

// keyColor is compared with these two: grey for a key at rest, green for shift while it is on.
constexpr Color kGrey{180, 180, 180, 255};
constexpr Color kGreen{100, 200, 100, 255};
// Labels are also the lookup keys for keyBounds and keyColor, so these bytes have to equal the
// keyboard's own labels exactly.
const char* const kShift = "\xE2\x86\x91";
const char* const kBack = "\xE2\x86\x90";

// The stage owns the frame and the text, and the raw pointers here only observe them. A test that
// removes the field sets its pointer to null at once so that nothing reads it afterwards.
class KeyboardTest : public testing::WidgetEnv {
protected:
    void SetUp() override {
        // The base comes first because the lines below need its runtime and stage.
        WidgetEnv::SetUp();
        kb = Keyboard::new_({platform::kSystemFontBold, [this] { ++shows; }, [this] { ++hides; }});
        ASSERT_TRUE(kb);
        frame = rt->stage().add<platform::Rect>(200, 50);
        frame->x = 320;
        frame->y = 200;
        field = rt->stage().add<platform::Text>(platform::TextOptions{"", platform::kSystemFont, 20});
        // Ties the area that is touched to the text that shows the buffer. The keys stay hidden
        // until show, edit or a touch on the frame.
        kb->registerInput(*frame, *field);
    }

    // A touch that begins and ends on the key of that label.
    void tapKey(const std::string& label) {
        // A key of the layout that is not showing has no bounds, so the label must belong to the
        // current one. A failed ASSERT leaves only this helper, and the test body goes on.
        auto b = kb->keyBounds(label);
        ASSERT_TRUE(b) << label;
        pressCentre(*b);
    }
    // Waits 40 ms beyond the slide so that the keys rest at their final place before a test
    // presses them.
    void showNow() {
        kb->show();
        rt->advance(Keyboard::kSlideMs + 40);
    }

    std::shared_ptr<Keyboard> kb;
    platform::Rect* frame = nullptr;
    platform::Text* field = nullptr;
    int shows = 0, hides = 0;
};

TEST_F(KeyboardTest, KeysAreLaidOutInCentredRowsOverTheBottomOfTheScreen) {
    ASSERT_NE(kb->view(), nullptr);
    // Starts hidden: half a screen down and transparent.
    EXPECT_DOUBLE_EQ(kb->view()->y, H / 2);
    EXPECT_DOUBLE_EQ(kb->view()->alpha, 0);
    showNow();
    EXPECT_DOUBLE_EQ(kb->view()->y, 0);
    EXPECT_DOUBLE_EQ(kb->view()->alpha, 1);

    // Child 0 is the background. With a height of 960 it starts at 576 - 10 = 566 and runs to the
    // bottom edge.
    const Bounds bg = kb->view()->child(0)->contentBounds();
    EXPECT_DOUBLE_EQ(bg.yMin, 0.6 * H - 10);
    EXPECT_DOUBLE_EQ(bg.yMax, H);
    EXPECT_DOUBLE_EQ(bg.width(), W);

    // Key area 630 by 384: keys 86 high; a 10% key is 53 wide, a 15% key 84.5, space 317.6.
    const double keyHeight = 0.4 * H / 4 - 10;
    struct Case {
        const char* label;
        double width;
        double left;
        double top;
    };
    // The first row starts at 576, and each further row lies keyHeight + 5 = 91 lower: 667, 758,
    // 849.
    const double row1 = 0.6 * H - 5 + 5;
    // A key is its share of 630 less a gap of 10, so 10% gives 63 - 10 = 53. A row is centred by
    // halving what its keys and gaps leave over: nine keys and eight gaps take 9 * 53 + 80 = 557,
    // which puts "a" at 5 + 73 / 2 = 41.5.
    const Case cases[] = {
        {"q", 53, 10, row1},  // a full row of ten leaves 5 on either side of the key area
        {"p", 53, 10 + 9 * 63, row1},
        {"a", 53, 5 + (630 - (9 * 53 + 80)) / 2.0, row1 + keyHeight + 5},
        {kShift, 84.5, 5 + (630 - (2 * 84.5 + 7 * 53 + 80)) / 2.0, row1 + 2 * (keyHeight + 5)},
        {".?123", 141.2, 5 + (630 - (2 * 141.2 + 317.6 + 20)) / 2.0, row1 + 3 * (keyHeight + 5)},
        {"space", 317.6, 5 + (630 - (2 * 141.2 + 317.6 + 20)) / 2.0 + 151.2, row1 + 3 * (keyHeight + 5)},
    };
    for (const Case& c : cases) {
        auto b = kb->keyBounds(c.label);
        ASSERT_TRUE(b) << c.label;
        EXPECT_NEAR(b->width(), c.width, 1e-9) << c.label;
        EXPECT_NEAR(b->height(), keyHeight, 1e-9) << c.label;
        EXPECT_NEAR(b->xMin, c.left, 1e-9) << c.label;
        EXPECT_NEAR(b->yMin, c.top, 1e-9) << c.label;
        EXPECT_EQ(kb->keyColor(c.label), kGrey) << c.label;
    }
    // The symbols layout is hidden until asked for.
    EXPECT_FALSE(kb->keyBounds("1"));
}

TEST_F(KeyboardTest, ShiftTypesUpperCaseUntilPressedAgainAndBackspaceAndEnterWork) {
    showNow();
    tapKey(kShift);
    EXPECT_TRUE(kb->isShifted());
    EXPECT_EQ(kb->keyColor(kShift), kGreen);
    tapKey("q");
    tapKey("w");
    EXPECT_EQ(field->text(), "QW");
    // Shift stays on across letters, so a second press is needed before "e" comes out in lower
    // case.
    tapKey(kShift);
    EXPECT_EQ(kb->keyColor(kShift), kGrey);
    tapKey("e");
    EXPECT_EQ(field->text(), "QWe");
    tapKey(kBack);
    EXPECT_EQ(field->text(), "QW");
    EXPECT_EQ(kb->getBuffer(), "QW");

    tapKey("enter");
    EXPECT_FALSE(kb->isShown());
    // The hide callback has run as soon as enter is pressed, before the slide is over.
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(field->text(), "QW");
    rt->advance(Keyboard::kSlideMs + 40);
    EXPECT_DOUBLE_EQ(kb->view()->y, H / 2);
    EXPECT_DOUBLE_EQ(kb->view()->alpha, 0);
}

TEST_F(KeyboardTest, SymbolsLayoutSwitchesBackAndSpaceTypesABlank) {
    showNow();
    tapKey(".?123");
    EXPECT_TRUE(kb->symbolsShown());
    // Switching layouts takes the letters' bounds away, so tapKey could not find "q" here.
    EXPECT_FALSE(kb->keyBounds("q"));
    tapKey("1");
    tapKey("@");
    tapKey("space");
    tapKey("\"");
    EXPECT_EQ(field->text(), "1@ \"");
    tapKey("ABC");
    EXPECT_FALSE(kb->symbolsShown());
    tapKey("z");
    EXPECT_EQ(field->text(), "1@ \"z");
}

TEST_F(KeyboardTest, OnlyTheEndOfATouchActsAndNothingUnderTheKeyboardSeesIt) {
    // Something under the keyboard that would take every touch and tap.
    int under = 0;
    auto* below = rt->stage().add<platform::Rect>(W, H);
    below->x = W / 2;
    below->y = H / 2;
    below->addTouchListener([&](const platform::TouchEvent&) { return ++under, true; });
    below->addTapListener([&](const platform::TapEvent&) { return ++under, true; });
    // The rectangle was added after the keyboard and would lie above it, so the view is raised
    // before any touch is sent.
    kb->view()->toFront();
    showNow();

    auto q = *kb->keyBounds("q");
    const double x = (q.xMin + q.xMax) / 2, y = (q.yMin + q.yMax) / 2;
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Moved, x + 1, y);
    EXPECT_EQ(kb->getBuffer(), "");
    touch(TouchPhase::Ended, x + 1, y);
    EXPECT_EQ(kb->getBuffer(), "q");
    // Between two keys: consumed, types nothing.
    press(q.xMax + 5, y);
    EXPECT_EQ(kb->getBuffer(), "q");
    EXPECT_EQ(under, 0);

    // Backspace on an empty buffer leaves it empty.
    tapKey(kBack);
    // The first press removes the "q" and the second meets an empty buffer.
    tapKey(kBack);
    EXPECT_EQ(kb->getBuffer(), "");
    EXPECT_EQ(field->text(), "");
}

TEST_F(KeyboardTest, PhysicalKeysTypeIntoTheBufferOnlyWhileTheKeyboardIsUp) {
    // A result of false means nobody took the text, as the keyboard holds the focus only while a
    // field is edited.
    EXPECT_FALSE(rt->keyboard().typeText("x"));
    showNow();
    EXPECT_TRUE(rt->keyboard().typeText("H\xC3\xA9"));  // "Hé"
    // The tab is taken but not typed, so the text below is unchanged by it.
    EXPECT_TRUE(rt->keyboard().typeText("\t"));
    EXPECT_EQ(field->text(), "H\xC3\xA9");
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::Backspace));
    EXPECT_EQ(field->text(), "H");  // the two-byte character goes whole
    // The literal is split because the "a" would otherwise be read as another hex digit. The first
    // byte lacks its continuation and the last two are a cut-off sequence, which leaves just the
    // "a".
    EXPECT_TRUE(rt->keyboard().typeText("\xC3" "a\xE2\x82"));  // broken bytes are not typed
    EXPECT_EQ(field->text(), "Ha");
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::Backspace));
    EXPECT_FALSE(rt->keyboard().pressKey(platform::Key::Escape));
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::Return));
    EXPECT_FALSE(kb->isShown());
    // Text being refused again shows that Return ended the editing, not just the display of the
    // keys.
    EXPECT_FALSE(rt->keyboard().typeText("y"));
    EXPECT_EQ(field->text(), "H");
}

TEST_F(KeyboardTest, APhysicalKeyboardTypingPutsTheKeysAwayUntilAPointerTouchesAField) {
    showNow();
    EXPECT_TRUE(rt->keyboard().typeText("a"));
    EXPECT_FALSE(kb->isShown()) << "the keys slide away once a physical keyboard types";
    EXPECT_TRUE(kb->isEditing());
    rt->advance(Keyboard::kSlideMs + 40);
    EXPECT_DOUBLE_EQ(kb->view()->alpha, 0);
    EXPECT_TRUE(rt->keyboard().typeText("b"));
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::R)) << "a letter is the field's, no shortcut behind it";
    EXPECT_EQ(field->text(), "ab");
    // Sliding away for a physical keyboard is not a hide: the field is still edited, so the
    // callback has not run.
    EXPECT_EQ(hides, 0);

    // A field opened by code while the physical keyboard is in use starts without the keys.
    auto* frame2 = rt->stage().add<platform::Rect>(200, 50);
    frame2->y = 400;
    auto* field2 = rt->stage().add<platform::Text>(platform::TextOptions{"", platform::kSystemFont, 20});
    kb->registerInput(*frame2, *field2);
    kb->edit(*field2);
    EXPECT_FALSE(kb->isShown());
    EXPECT_TRUE(rt->keyboard().typeText("c"));
    EXPECT_EQ(field2->text(), "c");

    // The pointer brings them back, and they show for the next field too.
    pressCentre(*frame);
    EXPECT_TRUE(kb->isShown());
    EXPECT_FALSE(rt->keyboard().physicalTyping);
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::Return));
    EXPECT_FALSE(kb->isEditing());
    kb->edit(*field2);
    EXPECT_TRUE(kb->isShown());
}

TEST_F(KeyboardTest, CtrlVPastesTheClipboardsTextWithoutControlsAndCapped) {
    showNow();
    platform::current().clipboard().setText("SL1-\tab\ncd");
    EXPECT_TRUE(rt->keyboard().pressKey({platform::Key::V, {.ctrl = true}}));
    // The tab and the newline are dropped, which leaves the eight characters counted below.
    EXPECT_EQ(field->text(), "SL1-abcd");
    EXPECT_TRUE(kb->isEditing());
    EXPECT_FALSE(kb->isShown()) << "a paste from the keyboard is physical typing";

    platform::current().clipboard().setText(std::string(Keyboard::kMaxPaste + 10, 'x'));
    EXPECT_TRUE(rt->keyboard().pressKey({platform::Key::V, {.gui = true}}));
    // The cap applies to one paste, not to the whole field: ten of the pasted characters are lost
    // and the eight already there stay.
    EXPECT_EQ(field->text().size(), 8 + Keyboard::kMaxPaste);
}

TEST_F(KeyboardTest, AFieldGoneWhileTheKeysAreAwayReleasesTheKeys) {
    showNow();
    EXPECT_TRUE(rt->keyboard().typeText("a"));
    ASSERT_FALSE(kb->isShown());
    field->removeSelf();
    field = nullptr;
    EXPECT_FALSE(rt->keyboard().typeText("x"));
    EXPECT_FALSE(rt->keyboard().pressKey(platform::Key::R)) << "the screen's shortcuts work again";
    // With only a weak pointer left in the test, the keyboard lives on just as long as something
    // else holds it.
    std::weak_ptr<Keyboard> weak = kb;
    kb.reset();
    rt->advance(Keyboard::kSlideMs + 70);
    EXPECT_TRUE(weak.expired()) << "the keyboard removes itself once nothing uses it";
}

TEST_F(KeyboardTest, ShowAndHideSlideOverTwoHundredMillisecondsAndCallBack) {
    kb->show();
    EXPECT_EQ(shows, 1);
    // Halfway through the slide the view must be strictly between its two ends, which a jump would
    // fail.
    rt->advance(100);
    EXPECT_GT(kb->view()->y, 0);
    EXPECT_LT(kb->view()->y, H / 2);
    rt->advance(140);
    EXPECT_DOUBLE_EQ(kb->view()->y, 0);
    kb->show();  // already up
    EXPECT_EQ(shows, 1);
    kb->hide();
    EXPECT_EQ(hides, 1);
    rt->advance(240);
    EXPECT_DOUBLE_EQ(kb->view()->alpha, 0);
    kb->hide();
    EXPECT_EQ(hides, 1);
}

TEST_F(KeyboardTest, TouchingASecondFrameWritesTheBufferIntoTheFirstThenEditsTheSecond) {
    auto* frame2 = rt->stage().add<platform::Rect>(200, 50);
    frame2->x = 320;
    frame2->y = 300;
    auto* field2 = rt->stage().add<platform::Text>(platform::TextOptions{"old", platform::kSystemFont, 20});
    kb->registerInput(*frame2, *field2);  // the newest registration is the input at once
    EXPECT_EQ(kb->input(), field2);
    EXPECT_EQ(kb->getBuffer(), "old");

    pressCentre(*frame);
    EXPECT_TRUE(kb->isShown());
    EXPECT_EQ(kb->input(), field);
    // The buffer took in "old" at registration, so writing it back on leaving changes nothing.
    EXPECT_EQ(field2->text(), "old");  // leaving it does not wipe its text
    rt->advance(240);
    tapKey("a");
    tapKey("b");
    // The field still shows "ab" at this point, and "abc" reaches it when the next touch moves the
    // input on.
    kb->setBuffer("abc");  // a buffer set by code is shown on the next write

    pressCentre(*frame2);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(kb->input(), field2);
    EXPECT_EQ(kb->getBuffer(), "old");
    tapKey("d");
    EXPECT_EQ(field2->text(), "oldd");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(KeyboardTest, AKeyboardWhoseInputWentNeverTouchesItAndRemovesItselfOnceHidden) {
    showNow();
    field->removeSelf();
    field = nullptr;
    tapKey("a");  // nothing to show it in; under ASan a stale input would be caught here
    EXPECT_EQ(kb->getBuffer(), "a");
    rt->advance(100);
    ASSERT_NE(kb->view(), nullptr);  // still up: the keyboard is not removed with its input

    std::weak_ptr<Keyboard> weak = kb;
    kb.reset();
    ASSERT_FALSE(weak.expired());  // the view owns it
    // Return is still taken although the field is gone, because the keys are up. Hiding them is
    // what lets the view and the keyboard go.
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::Return));
    rt->advance(Keyboard::kSlideMs + 70);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(rt->keyboard().typeText("x"));
}

}  // namespace
}  // namespace sluice

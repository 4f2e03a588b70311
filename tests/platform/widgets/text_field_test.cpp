/*
 * Drives text fields through a Runtime as a user would, with touches, typed text and keys, and
 * checks text, caret, focus and events. A listener turns each event into a short string in one
 * shared vector, so a single comparison covers phase, content and order. The keyboard's return
 * values tell whether a focused field took the input. Time moves by rt.advance(), so blinking and
 * delayed clean-up need no real waiting. The last test renders offscreen and reads pixels back
 * from a saved PNG.
 */
#include "platform/widgets/text_field.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/runtime/runtime.h"
#include "support/scratch_folder.h"

namespace sluice::platform {
namespace {

// Events as short strings: "editing:ab@1+b" is text "ab", startPosition 1, "b" inserted.
std::string describe(const TextFieldEvent& e) {
    std::string s = textFieldPhaseName(e.phase);
    // An edit that only deletes has nothing after the plus: erasing the second of two characters
    // gives "editing:a@1+". Phases other than these two are described by their bare name.
    if (e.phase == TextFieldPhase::Editing) {
        s += ":" + e.text + "@" + std::to_string(e.startPosition) + "+" + e.newCharacters;
    } else if (e.phase == TextFieldPhase::Submitted) {
        s += ":" + e.text;
    }
    return s;
}

class TextFieldTest : public ::testing::Test {
protected:
    // Replaces any onEvent in the options with the recording listener. The stage holds the field,
    // so the returned pointer is for use while the field is on the stage. The x and y are the
    // field's centre.
    TextField* makeField(TextFieldOptions options = {}, double x = 320, double y = 480) {
        options.onEvent = [this](const TextFieldEvent& e) { events.push_back(describe(e)); };
        TextField* f = rt.stage().add<TextField>(std::move(options));
        f->x = x;
        f->y = y;
        return f;
    }
    // Both phases are needed, since a field takes the focus when a touch that began on it also
    // ends on it.
    void tap(double x, double y) {
        rt.touches().touch(TouchPhase::Began, x, y);
        rt.touches().touch(TouchPhase::Ended, x, y);
    }

    Runtime rt{RuntimeOptions{640, 960}};
    std::vector<std::string> events;
};

TEST_F(TextFieldTest, TypingThenReturnReportsBeganEditingSubmittedInOrder) {
    TextField* f = makeField();
    f->setFocus(true);
    EXPECT_TRUE(f->hasFocus());
    EXPECT_EQ(rt.keyboard().focused(), f);
    EXPECT_TRUE(rt.keyboard().typeText("a"));
    EXPECT_TRUE(rt.keyboard().typeText("b"));
    EXPECT_TRUE(rt.keyboard().pressKey(Key::Return));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "editing:a@0+a", "editing:ab@1+b", "submitted:ab"}));
    EXPECT_EQ(f->text(), "ab");

    // Focus that is already held or already gone changes nothing; losing it reports once.
    f->setFocus(true);
    f->setFocus(false);
    f->setFocus(false);
    EXPECT_EQ(events.back(), "ended");
    // The five are began, two edits, submitted and ended. Return therefore keeps the focus, and
    // the repeated setFocus calls add nothing.
    EXPECT_EQ(events.size(), 5u);
    EXPECT_FALSE(f->hasFocus());
    EXPECT_FALSE(rt.keyboard().typeText("c"));
    EXPECT_EQ(f->text(), "ab");
}

TEST_F(TextFieldTest, ATouchEndingOnTheFieldTakesTheFocusFromAnother) {
    TextField* first = makeField({}, 320, 200);
    TextField* second = makeField({}, 320, 400);
    tap(320, 600);  // on neither
    EXPECT_EQ(rt.keyboard().focused(), nullptr);

    // Began on the field, released outside it: no focus.
    rt.touches().touch(TouchPhase::Began, 320, 200);
    // The touch ends 100 below the field's centre, outside its box, although it began right on it.
    rt.touches().touch(TouchPhase::Moved, 320, 300);
    rt.touches().touch(TouchPhase::Ended, 320, 300);
    EXPECT_FALSE(first->hasFocus());

    // A point off the centre, 70 to the left and 10 down, so the whole box must respond and not
    // just its middle.
    tap(250, 210);
    EXPECT_TRUE(first->hasFocus());
    events.clear();
    tap(320, 400);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_FALSE(first->hasFocus());
    // The old field reports its loss before the new one reports its gain, so a listener shared by
    // both sees at most one field in editing.
    EXPECT_EQ(events, (std::vector<std::string>{"ended", "began"}));
    rt.keyboard().typeText("x");
    EXPECT_EQ(second->text(), "x");
    EXPECT_EQ(first->text(), "");
}

TEST_F(TextFieldTest, BackspaceAndArrowsWorkOnCharactersNotBytes) {
    TextField* f = makeField();
    f->setFocus(true);
    events.clear();
    rt.keyboard().typeText("a\xC3\xA9\xF0\x9F\x98\x80");  // a, é (2 bytes), 😀 (4 bytes)
    // Three characters in 7 bytes: the caret counts characters, so each Backspace below must
    // remove a whole sequence of 4 and then 2 bytes.
    EXPECT_EQ(f->caretPosition(), 3u);
    rt.keyboard().pressKey(Key::Backspace);
    EXPECT_EQ(f->text(), "a\xC3\xA9");
    rt.keyboard().pressKey(Key::Backspace);
    EXPECT_EQ(f->text(), "a");
    EXPECT_EQ(events.back(), "editing:a@1+");

    // Insertion and deletion happen at the caret.
    rt.keyboard().typeText("c");
    // Moves the caret from 2 to 1, so the next character goes between "a" and "c" and is reported
    // with start position 1.
    rt.keyboard().pressKey(Key::Left);
    rt.keyboard().typeText("\xC3\xA9");
    // The literal is split because a hex escape takes every hex digit that follows, and "c" would
    // become part of it.
    EXPECT_EQ(f->text(), "a\xC3\xA9" "c");
    EXPECT_EQ(events.back(), "editing:a\xC3\xA9" "c@1+\xC3\xA9");
    rt.keyboard().pressKey(Key::Right);
    rt.keyboard().pressKey(Key::Right);  // already at the end
    EXPECT_EQ(f->caretPosition(), 3u);
    // Two presses more than there are characters; the caret stops at 0.
    for (int i = 0; i < 5; ++i) rt.keyboard().pressKey(Key::Left);
    const size_t before = events.size();
    rt.keyboard().pressKey(Key::Backspace);  // nothing before the caret
    // A key that changes nothing must not report an edit.
    EXPECT_EQ(events.size(), before);
    EXPECT_EQ(f->text(), "a\xC3\xA9" "c");
}

TEST_F(TextFieldTest, TypedTextIsStoredCleanAndSetTextIsKeptAsGiven) {
    struct Case {
        bool multiline;
        std::string typed, stored;
    };
    // In a single-line field a carriage return with its line feed counts as one break and gives
    // one blank, not two. In a multi-line field each kind of break becomes a single line feed.
    const Case cases[] = {
        {false, "a\nb", "a b"},                // a pasted line break becomes a blank
        {false, "a\r\nb", "a b"},
        {true, "a\r\nb\rc", "a\nb\nc"},
        {false, "a\tb\x01\x7F" "c", "abc"},    // control characters are dropped
        {false, "x\xC3y\xFFz", "xyz"},         // so are malformed UTF-8 bytes
        {false, "\x01", ""},
    };
    for (const Case& c : cases) {
        TextFieldOptions o;
        o.multiline = c.multiline;
        TextField* f = makeField(o);
        f->setFocus(true);
        // Cleared after the focus is taken, so that "began" is not counted among the edits.
        events.clear();
        rt.keyboard().typeText(c.typed);
        EXPECT_EQ(f->text(), c.stored) << c.typed;
        // Text of which nothing is left after cleaning reports no event, while any other text
        // gives one event however long it is.
        EXPECT_EQ(events.size(), c.stored.empty() ? 0u : 1u) << c.typed;
        f->removeSelf();
    }
    TextField* f = makeField();
    events.clear();
    f->setText("line one\nline two");
    EXPECT_EQ(f->text(), "line one\nline two");
    // The caret goes to the end: 8 characters, the line break, then 8 more make 17. The line break
    // is kept although this field has a single line.
    EXPECT_EQ(f->caretPosition(), 17u);
    EXPECT_TRUE(events.empty());
}

TEST_F(TextFieldTest, SecureFieldShowsOneBulletPerCharacter) {
    TextFieldOptions o;
    o.isSecure = true;
    o.inputType = "number";
    TextField* f = makeField(o);
    f->setFocus(true);
    rt.keyboard().typeText("p\xC3\xA9" "1");
    EXPECT_EQ(f->text(), "p\xC3\xA9" "1");
    // Three bullets of 3 bytes each for 3 typed characters, although those take 4 bytes. Only what
    // is shown is masked: text() and the submitted event carry the real text.
    EXPECT_EQ(f->displayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(f->label().text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(f->inputType(), "number");
    rt.keyboard().pressKey(Key::Return);
    EXPECT_EQ(events.back(), "submitted:p\xC3\xA9" "1");
}

TEST_F(TextFieldTest, MultiLineReturnInsertsALineBreakAndTheCaretFollowsTheLines) {
    TextFieldOptions o;
    o.multiline = true;
    o.width = 200;
    o.height = 120;
    TextField* f = makeField(o);
    f->setFocus(true);
    rt.keyboard().typeText("ab");
    // Taken before Return, to have a height to compare with once the caret is on the second line.
    const double firstLineY = f->caret().y;
    rt.keyboard().pressKey(Key::Return);
    EXPECT_EQ(f->text(), "ab\n");
    EXPECT_EQ(events.back(), "editing:ab\n@2+\n");
    EXPECT_EQ(f->label().lines().size(), 2u);
    EXPECT_GT(f->caret().y, firstLineY);
    // The label's x is its centre, so subtracting half its width gives the left edge, and the
    // caret stands 1 to the right of that.
    EXPECT_NEAR(f->caret().x, f->label().x - f->label().width() / 2 + 1, 1e-6);  // start of line 2
    // rfind with position 0 looks only at the start of the string, which makes it a prefix test.
    // Return must not have submitted anything.
    for (const auto& e : events) EXPECT_NE(e.rfind("submitted", 0), 0u) << e;

    // A long paragraph wraps, and the caret stays inside the box as the text grows.
    rt.keyboard().typeText("the quick brown fox jumps over the lazy dog again and again and again");
    EXPECT_GT(f->label().lines().size(), 3u);
    const Bounds box = f->localBounds();
    // The caret's y is its middle, so half its height is taken off and added to check that both
    // ends are within the box.
    EXPECT_GE(f->caret().y - f->caret().height() / 2, box.yMin);
    EXPECT_LE(f->caret().y + f->caret().height() / 2, box.yMax);
    EXPECT_GT(f->caret().x, f->label().x - f->label().width() / 2 + 2);  // at the end of a line
}

TEST_F(TextFieldTest, ALongLineScrollsToKeepTheCaretInTheBox) {
    TextFieldOptions o;
    o.width = 120;
    TextField* f = makeField(o);
    f->setFocus(true);
    rt.keyboard().typeText("a rather long line that cannot fit");
    const Bounds box = f->localBounds();
    // Makes sure that the text really is too wide, since the checks below prove nothing about
    // scrolling if it fits.
    EXPECT_GT(f->label().width(), box.width());
    EXPECT_LE(f->caret().x + 1, box.xMax);
    // The caret must also be near the right edge, so the text is scrolled just far enough and not
    // past its end.
    EXPECT_GT(f->caret().x, box.xMax - 12);
    // The end of the text is what shows; moving to the start brings the start back in view.
    for (int i = 0; i < 40; ++i) rt.keyboard().pressKey(Key::Left);
    // The text starts 6 inside the box, and the caret 1 beyond that, hence 7 on the next line.
    EXPECT_NEAR(f->label().x - f->label().width() / 2, box.xMin + 6, 1e-6);
    EXPECT_NEAR(f->caret().x, box.xMin + 7, 1e-6);
    rt.keyboard().pressKey(Key::Right);
    rt.keyboard().pressKey(Key::Right);
    EXPECT_NEAR(f->label().x - f->label().width() / 2, box.xMin + 6, 1e-6);  // no jump while in view

    // Out of editing, a text set from code shows its start.
    f->setFocus(false);
    // Setting text puts the caret at the end, which in a focused field would scroll there. Without
    // focus the start stays in view.
    f->setText("another line far too long for this small box");
    EXPECT_NEAR(f->label().x - f->label().width() / 2, box.xMin + 6, 1e-6);
}

TEST_F(TextFieldTest, TheCaretBlinksWhileFocusedAndStaysSolidWhileTyping) {
    TextField* f = makeField();
    EXPECT_FALSE(f->caret().isVisible);
    f->setFocus(true);
    EXPECT_TRUE(f->caret().isVisible);
    // The extra 50 ms put the clock clearly past the first switch, so the check does not hang on
    // the exact moment of the change.
    rt.advance(TextField::kBlinkMs + 50);
    EXPECT_FALSE(f->caret().isVisible);
    rt.advance(TextField::kBlinkMs);
    EXPECT_TRUE(f->caret().isVisible);
    rt.keyboard().typeText("x");  // half-way through a visible phase: it starts afresh
    EXPECT_TRUE(f->caret().isVisible);
    rt.advance(TextField::kBlinkMs - 100);
    EXPECT_TRUE(f->caret().isVisible);
    // Now 100 ms more than one blink period has passed since the key, so the caret has switched
    // off.
    rt.advance(200);
    EXPECT_FALSE(f->caret().isVisible);
    f->setFocus(false);
    EXPECT_FALSE(f->caret().isVisible);
    // Time for two more switches passes, and the caret must still be hidden once the focus is
    // gone.
    rt.advance(2 * TextField::kBlinkMs);
    EXPECT_FALSE(f->caret().isVisible);
}

TEST_F(TextFieldTest, ARemovedFieldTakesNoMoreInput) {
    TextField* f = makeField();
    // Keeps the object alive after it leaves the stage, so the calls made on it further down are
    // valid.
    auto held = std::static_pointer_cast<TextField>(f->shared_from_this());
    f->setFocus(true);
    rt.keyboard().typeText("a");
    f->removeSelf();
    EXPECT_FALSE(rt.keyboard().typeText("b"));
    EXPECT_FALSE(rt.keyboard().pressKey(Key::Backspace));
    // A field off the stage cannot get the focus back, even when asked directly.
    held->setFocus(true);
    EXPECT_EQ(rt.keyboard().focused(), nullptr);
    rt.advance(100);
    EXPECT_FALSE(held->hasFocus());
    EXPECT_EQ(held->text(), "a");
    held.reset();
    rt.advance(100);

    // A listener that removes its field while an edit is reported.
    TextFieldOptions o;
    TextField* g = rt.stage().add<TextField>(o);
    std::weak_ptr<DisplayObject> gone = g->weak_from_this();
    // The field is removed from inside its own event, so it must stay valid until the edit has
    // finished. The captured pointer is plain because a shared one would have the field keep
    // itself alive.
    g->setListener([g](const TextFieldEvent& e) {
        if (e.phase == TextFieldPhase::Editing) g->removeSelf();
    });
    g->setFocus(true);
    // The first character is taken, and its event removes the field; the second then finds nothing
    // focused and is turned down.
    EXPECT_TRUE(rt.keyboard().typeText("z"));
    EXPECT_FALSE(rt.keyboard().typeText("z"));
    rt.advance(100);
    // A weak pointer watches without owning, so this shows that neither the stage nor the keyboard
    // still holds the field.
    EXPECT_TRUE(gone.expired());
}

TEST_F(TextFieldTest, FocusStartsAndStopsTheSystemTextInput) {
    // The final 0 leaves a driver already set in the environment alone. The offscreen one lets SDL
    // start video without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL can switch text input on by itself when video starts, so it is turned off to have a
    // known starting point.
    SDL_StopTextInput();
    TextField* a = makeField({}, 320, 200);
    TextField* b = makeField({}, 320, 400);
    a->setFocus(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    b->setFocus(true);  // handed over: still on
    EXPECT_TRUE(SDL_IsTextInputActive());
    b->setFocus(false);
    EXPECT_FALSE(SDL_IsTextInputActive());

    // A focused field that is removed closes the text input on the next frame, unless
    // another field has taken the focus by then.
    a->setFocus(true);
    a->removeSelf();
    rt.advance(50);
    EXPECT_FALSE(SDL_IsTextInputActive());
    b->setFocus(true);
    TextField* c = makeField({}, 320, 600);
    b->removeSelf();
    c->setFocus(true);
    // The frame that would close the input for the removed field must notice that another field
    // holds the focus and leave it on.
    rt.advance(50);
    EXPECT_TRUE(SDL_IsTextInputActive());
    c->setFocus(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Reads one pixel of a saved screenshot.
Color pixelAt(const Texture& shot, int x, int y) {
    const SDL_Surface* s = shot.surface();
    // Rows are pitch bytes apart, which can be more than the width times the pixel size, so the
    // offset is computed in bytes before the cast to 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    Uint8 r, g, b, a;
    // Lets SDL unpack the channels, as their order within the pixel depends on the surface's
    // format.
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return Color{r, g, b, a};
}

TEST_F(TextFieldTest, AScreenshotShowsTheBoxTheTextAndTheCaret) {
    TextFieldOptions one;
    one.width = 300;
    one.height = 50;
    one.fontSize = 24;
    TextField* name = makeField(one, 320, 150);
    name->setText("Player One");

    TextFieldOptions secure = one;
    secure.isSecure = true;
    TextField* pw = makeField(secure, 320, 250);
    pw->setText("hunter2");

    TextFieldOptions box = one;
    box.multiline = true;
    box.height = 140;
    box.align = TextAlign::Center;
    box.textColor = Color{20, 40, 160, 255};
    TextField* notes = makeField(box, 320, 420);
    notes->setText("A multi-line box wraps its text at the width of the box.\nNew line.");

    TextFieldOptions bare = one;
    bare.hasBackground = false;
    bare.textColor = Color{255, 255, 255, 255};
    bare.align = TextAlign::Right;
    TextField* plain = makeField(bare, 320, 560);
    plain->setText("no background");
    // Only this field is focused, so its caret is the only one in the picture.
    plain->setFocus(true);

    auto renderer = Renderer::createOffscreen(640, 960);
    ASSERT_TRUE(renderer);
    renderer->render(rt);
    const sluice::testing::ScratchFolder folder("textfield");
    const std::string path = folder.file("screenshot.png");
    ASSERT_TRUE(renderer->savePNG(path));
    auto shot = Texture::load(path);
    ASSERT_TRUE(shot);

    // The box is white inside with a grey border; the stage around it stays black.
    EXPECT_EQ(pixelAt(*shot, 470 - 8, 150 - 15), (Color{255, 255, 255, 255}));
    // The box is 50 high around y 150, so its top edge is at 125 and this point lies on the
    // border. The stage check below uses y 120, 5 above it.
    const Color border = pixelAt(*shot, 320, 150 - 25);
    EXPECT_LT(border.r, 230);
    EXPECT_GT(border.r, 100);
    EXPECT_EQ(pixelAt(*shot, 320, 150 - 30), (Color{0, 0, 0, 255}));
    // Counts pixels with a red value below 100, which black text on white meets and the grey
    // border does not. The right and bottom limits are not included.
    auto darkPixels = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pixelAt(*shot, x, y).r < 100;
        return n;
    };
    EXPECT_GT(darkPixels(175, 135, 320, 165), 50);  // "Player One" on the left
    EXPECT_EQ(darkPixels(380, 135, 460, 165), 0);   // and nothing at the right end
    EXPECT_GT(darkPixels(175, 235, 260, 265), 30);  // bullets
    // The caret of the focused field: a bright bar right of its right-aligned text.
    const Color caret = pixelAt(*shot, static_cast<int>(plain->x + plain->caret().x), 560);
    // The caret's x is relative to the field, so the field's own x is added to find it on the
    // stage. White against the black stage shows that it is drawn in the text's colour.
    EXPECT_EQ(caret, (Color{255, 255, 255, 255}));
}

}  // namespace
}  // namespace sluice::platform

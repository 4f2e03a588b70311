/*
 * Checks the text input wrapper in its two forms: a native field on a device, and a simulated one
 * made of a frame, a text and the on-screen keyboard. The first tests cover the pure rules for
 * font size and background, and the others build wrappers on the stage and look at their children.
 * Which form is built depends on the device set at the time, so useDevice has to come before make.
 * Typed text goes through the runtime's keyboard focus in both forms and is read back from the
 * wrapper.
 */
#include "common/widgets/ui_text.h"

#include <gtest/gtest.h>

#include "common/widgets/widget_env.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/input/keyboard_focus.h"

namespace sluice {
namespace {

using platform::Color;
using platform::OperatingSystem;
using platform::TextField;
using platform::TextFieldPhase;

// The scale is content units per device pixel, so 1.0 / 3 means three pixels to a unit. The size
// is halved first, then doubled if there are more than two pixels to a unit: 40 becomes 20 and
// then 40 again. A missing size gives the same results as 40.
TEST(UiTextRules, NativeFontSizeHalvesAndDoublesOnDenseScreensOtherThanAndroid) {
    struct Case {
        std::optional<double> size;
        bool android;
        double contentScale;
        double expected;
    };
    const Case cases[] = {
        {40, true, 1.0 / 3, 20},   // Android never doubles
        {40, false, 0.5, 20},      // two device pixels per unit: not above two
        {40, false, 1.0 / 3, 40},  // three
        {std::nullopt, false, 1, 20},
        {std::nullopt, false, 0.25, 40},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(nativeFontSize(c.size, c.android, c.contentScale), c.expected)
            << c.size.value_or(-1) << " android " << c.android << " scale " << c.contentScale;
    }
}

TEST(UiTextRules, NativeBackgroundOnAppleDependsOnTheMajorVersion) {
    // The major version is compared as a number, since as text "10.3" would sort before "5".
    // Backgrounds start at 5, and a version without a number counts as older.
    EXPECT_EQ(nativeHasBackground(std::nullopt, true, "10.3"), std::optional<bool>(true));
    EXPECT_EQ(nativeHasBackground(std::nullopt, true, "4.3"), std::optional<bool>(false));
    EXPECT_EQ(nativeHasBackground(std::nullopt, true, "5"), std::optional<bool>(true));
    EXPECT_EQ(nativeHasBackground(std::nullopt, true, "beta"), std::optional<bool>(false));
    // An explicit choice wins over the version.
    EXPECT_EQ(nativeHasBackground(false, true, "10.3"), std::optional<bool>(false));
    // Away from Apple systems no value is returned, which leaves the choice to the field's own
    // default.
    EXPECT_EQ(nativeHasBackground(std::nullopt, false, "10.3"), std::nullopt);
}

// The default bounds run from 100 to 400 across and from 200 to 260 down, and the positions
// expected in the tests derive from these edges.
class UiTextTest : public testing::WidgetEnv {
protected:
    static UiTextOptions options(TextBounds bounds = {100, 200, 300, 60}) {
        UiTextOptions o;
        o.bounds = bounds;
        return o;
    }
    // Refused options give null, which is handed back without touching the stage.
    std::shared_ptr<UiText> make(UiTextOptions o) {
        auto field = newText(std::move(o));
        if (field) rt->stage().insert(field);
        return field;
    }
    // The native field is the wrapper's first child. In the simulated form that child is a
    // rectangle, so the cast gives null.
    static const TextField* nativeField(const UiText& wrapper) {
        return dynamic_cast<const TextField*>(wrapper.child(0));
    }
    // Flattens an event into one string so that a whole sequence can be compared at once. An edit
    // reads as phase:text@start+new characters, and a submission as phase:text.
    static std::string describe(const UiInputEvent& e) {
        std::string s = platform::textFieldPhaseName(e.phase);
        if (e.phase == TextFieldPhase::Editing) s += ":" + e.text + "@" + std::to_string(e.startPosition) + "+" + e.newCharacters;
        if (e.phase == TextFieldPhase::Submitted) s += ":" + e.text;
        return s;
    }
};

TEST_F(UiTextTest, WithoutBoundsThereIsNoFieldAndAnErrorEntry) {
    // Options without bounds must give null and an entry in the log, not an exception.
    EXPECT_EQ(newText(UiTextOptions{}), nullptr);
    EXPECT_NE(errorLog().find("bounds are required"), std::string::npos);
}

TEST_F(UiTextTest, NativeFieldSitsInItsBoundsAndReportsEventsReleasingTheFocusOnReturn) {
    // 1920 pixels over 640 units make three per unit, so the size of 40 is halved to 20 and
    // doubled back to 40.
    auto device = phone(OperatingSystem::IOS, "10.3");
    device.screenWidth = 1920;  // three device pixels per content unit
    device.screenHeight = 3408;
    useDevice(device);

    std::vector<std::string> events;
    auto o = options();
    o.text = "start";
    o.size = 40;
    o.align = "left";
    o.isSecure = true;
    o.inputType = "number";
    o.focusKeyboard = true;
    o.onInputEvent = [&](const UiInputEvent& e) { events.push_back(describe(e)); };
    auto wrapper = make(std::move(o));
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(wrapper->isSimulated());
    const TextField* field = nativeField(*wrapper);
    ASSERT_NE(field, nullptr);

    // The centre of the bounds is 100 + 300 / 2 = 250 across and 200 + 60 / 2 = 230 down.
    EXPECT_DOUBLE_EQ(field->x, 250);  // native fields are centred on their origin
    EXPECT_DOUBLE_EQ(field->y, 230);
    EXPECT_DOUBLE_EQ(field->localBounds().width(), 300);
    EXPECT_DOUBLE_EQ(field->options().fontSize, 40);
    EXPECT_EQ(field->options().font, "AmericanTypewriter");
    EXPECT_EQ(field->options().align, platform::TextAlign::Left);
    EXPECT_TRUE(field->options().hasBackground);
    EXPECT_TRUE(field->isSecure());
    EXPECT_EQ(field->inputType(), "number");
    EXPECT_EQ(wrapper->getText(), "start");
    EXPECT_TRUE(field->hasFocus());

    rt->keyboard().typeText("!");
    rt->keyboard().pressKey(platform::Key::Return);
    EXPECT_FALSE(field->hasFocus());
    // "began" comes from the focus taken at creation. The "!" goes in at position 5, right after
    // "start", and Return ends the editing before it submits.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "editing:start!@5+!", "ended", "submitted:start!"}));

    // For a native field the position is that of its centre, so y becomes exactly 20 and the
    // bounds no longer count.
    wrapper->setPos(10, 20);
    EXPECT_DOUBLE_EQ(wrapper->getPos().x, 10);
    EXPECT_DOUBLE_EQ(field->y, 20);
    wrapper->setText("");
    EXPECT_EQ(wrapper->getText(), "");
    wrapper->setTextColor(10, std::nullopt, 300);
    // The missing green comes out as 255, and the blue of 300 is capped at 255.
    EXPECT_EQ(field->textColor(), (Color{10, 255, 255, 255}));

    // setFocus(false) gives the focus up rather than taking it.
    wrapper->setFocus(true);
    EXPECT_TRUE(field->hasFocus());
    wrapper->setFocus(false);
    EXPECT_FALSE(field->hasFocus());

    // Removing the wrapper removes the field with it.
    wrapper->removeSelf();
    EXPECT_TRUE(field->removed());
}

TEST_F(UiTextTest, NativeFieldOnAnOldAppleSystemOrAndroidDrawsNoBackgroundByDefault) {
    useDevice(phone(OperatingSystem::IOS, "4.3"));
    // The device is read when the field is built, so each wrapper keeps the outcome of the system
    // set just before it.
    auto old = make(options());
    EXPECT_FALSE(nativeField(*old)->options().hasBackground);
    useDevice(phone(OperatingSystem::Android, "4.3"));
    auto android = make(options());
    EXPECT_TRUE(nativeField(*android)->options().hasBackground);  // the engine's own default
    // No size is given, so the field gets 20, and Android does not double it.
    EXPECT_DOUBLE_EQ(nativeField(*android)->options().fontSize, 20);
}

TEST_F(UiTextTest, SimulatedFieldDrawsItsFrameAndPlacesItsTextByAlignment) {
    auto o = options();
    o.text = "ignored";  // the simulated field starts empty
    o.size = 30;
    o.align = "left";
    o.textColor = Color{55, 35, 5, 255};
    auto wrapper = make(std::move(o));
    ASSERT_TRUE(wrapper);
    EXPECT_TRUE(wrapper->isSimulated());
    EXPECT_EQ(wrapper->getText(), "");

    const auto* frame = dynamic_cast<const platform::Rect*>(wrapper->child(0));
    ASSERT_NE(frame, nullptr);
    const platform::Bounds fb = frame->contentBounds();
    // The frame reaches 2 units beyond the bounds on each side: 100 - 2 = 98, and 300 + 4 = 304
    // wide.
    EXPECT_DOUBLE_EQ(fb.xMin, 98);
    EXPECT_DOUBLE_EQ(fb.yMin, 198);
    EXPECT_DOUBLE_EQ(fb.width(), 304);
    EXPECT_DOUBLE_EQ(fb.height(), 64);
    EXPECT_DOUBLE_EQ(frame->cornerRadius(), 2);
    EXPECT_EQ(frame->color, (Color{180, 180, 180, 255}));
    EXPECT_EQ(frame->strokeColor, (Color{140, 140, 140, 255}));

    const auto* text = dynamic_cast<const platform::Text*>(wrapper->child(1));
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->options().fontSize, 60);  // drawn at twice its size, shown at half
    EXPECT_DOUBLE_EQ(text->xScale, 0.5);
    EXPECT_EQ(text->options().font, "AmericanTypewriter-Bold");
    EXPECT_EQ(text->color, (Color{55, 35, 5, 255}));

    wrapper->setText("Hello");
    // Left alignment puts the drawn text's top left corner on that of the bounds.
    EXPECT_NEAR(text->contentBounds().xMin, 100, 1e-9);
    EXPECT_NEAR(text->contentBounds().yMin, 200, 1e-9);
    EXPECT_EQ(wrapper->getText(), "Hello");

    // Here the position shifts the whole wrapper, so the text moves from 100 to 105, unlike a
    // native field, which is placed by its centre.
    wrapper->setPos(5, 7);
    EXPECT_NEAR(text->contentBounds().xMin, 105, 1e-9);
    EXPECT_DOUBLE_EQ(wrapper->getPos().y, 7);

    // The right edge is 100 + 300 = 400 and the middle 100 + 150 = 250. The label is a plain
    // character pointer, so it is turned into a string to compare its contents.
    for (const auto& [align, edge] : {std::pair<const char*, double>{"right", 400}, {"center", 250}}) {
        auto other = options();
        other.align = align;
        auto w = make(std::move(other));
        w->setText("Hello");
        const platform::Bounds b = w->child(1)->contentBounds();
        EXPECT_NEAR(std::string(align) == "right" ? b.xMax : (b.xMin + b.xMax) / 2, edge, 1e-9) << align;
    }
}

TEST_F(UiTextTest, SimulatedFieldOpensItsKeyboardAndTakesWhatIsTyped) {
    auto o = options();
    o.focusKeyboard = true;
    auto wrapper = make(std::move(o));
    // Lets the keyboard that opened with the field finish its slide before anything is typed.
    rt->advance(240);
    EXPECT_TRUE(rt->keyboard().typeText("abc"));
    EXPECT_EQ(wrapper->getText(), "abc");
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::Return));  // enter puts the keyboard away
    EXPECT_FALSE(rt->keyboard().typeText("x"));

    // Touching the frame brings it back, editing on from the text shown.
    wrapper->setText("xy");
    // The touch loads the shown "xy" into the keyboard's buffer, so "z" is added to it and does
    // not replace it.
    pressCentre(*wrapper->child(0));
    EXPECT_TRUE(rt->keyboard().typeText("z"));
    EXPECT_EQ(wrapper->getText(), "xyz");
    wrapper->setFocus(false);
    // Without the focus the character is refused, which is why only one "!" is in the final text.
    EXPECT_FALSE(rt->keyboard().typeText("!"));
    wrapper->setFocus(true);
    EXPECT_TRUE(rt->keyboard().typeText("!"));
    EXPECT_EQ(wrapper->getText(), "xyz!");
}

TEST_F(UiTextTest, ASimulatedLineLongerThanItsFieldShowsItsEndWithinTheBounds) {
    auto o = options();
    o.align = "left";
    auto wrapper = make(std::move(o));
    // 127 characters, far more than 300 units can show at the default size.
    const std::string code = "SL1-" + std::string(120, 'Q') + "end";
    wrapper->setText(code);
    EXPECT_EQ(wrapper->getText(), code) << "the whole text stays the field's";
    const auto* text = dynamic_cast<const platform::Text*>(wrapper->child(1));
    ASSERT_NE(text, nullptr);
    // The drawn text is cut at its front and starts with a mark there, while its end stays visible
    // as it does for someone typing.
    EXPECT_TRUE(text->text().starts_with("\xE2\x80\xA6")) << text->text();
    EXPECT_TRUE(text->text().ends_with("QQend"));
    EXPECT_LE(text->contentBounds().width(), 300 + 1e-9);
    EXPECT_GT(text->contentBounds().width(), 250) << "as much of the end as fits";
    wrapper->setText("short");
    // The full text is fitted afresh on each change, so a short one loses the mark.
    EXPECT_EQ(text->text(), "short");
}

TEST_F(UiTextTest, DebugLabelSwitchDrawsTheBoundsOfASimulatedField) {
    // The switch has to be on before the field is built, because the lines are added along with
    // its other children.
    useDefaultConfig({{"errorprint", false}, {"errorlog", true}, {"debug", false}, {"debuglabel", true}});
    auto wrapper = make(options());
    size_t lines = 0;
    for (const auto& c : wrapper->children()) {
        const auto* line = dynamic_cast<const platform::Line*>(c.get());
        // Skips the frame and the text, which are children as well.
        if (!line) continue;
        ++lines;
        ASSERT_EQ(line->points().size(), 2u);
        const platform::Vec2 a = line->points()[0], b = line->points()[1];
        // Exactly one of the two coordinates may match, which rules out both a diagonal and a line
        // of no length.
        EXPECT_NE(a.x == b.x, a.y == b.y) << "a side runs along one axis";
        for (const platform::Vec2& p : line->points()) {
            EXPECT_TRUE(p.x == 100 || p.x == 400) << p.x;
            EXPECT_TRUE(p.y == 200 || p.y == 260) << p.y;
        }
    }
    EXPECT_EQ(lines, 4u);
}

}  // namespace
}  // namespace sluice

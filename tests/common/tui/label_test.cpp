// The label: alignment in its box, placeholders, texts and colours; and the typewriter fonts.

#include <gtest/gtest.h>

#include "common/widgets/ui_label.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

// Checks how a label places, fills and colours its text by building real labels and reading back
// the inner text object they draw. Each fixture owns a fresh 640 by 960 runtime, and the labels
// made through it hang on that runtime's stage. Expected positions are worked out from the
// measured size of the text, so they hold for whatever font is present. The placeholder tests
// depend on call order, because the template is fixed by the first fill. The last test needs no
// label: it compares the widths of texts drawn in different fonts.
class LabelTest : public ::testing::Test {
protected:
    platform::Runtime rt{platform::RuntimeOptions{640, 960}};

    // The stage is passed as the parent, so the label needs no insertion afterwards and the tests
    // keep a plain pointer to it.
    Label* make(LabelOptions options) { return ui_label.newLabel(options, &rt.stage()); }
    // Where the text's centre sits in the label's coordinates, and its drawn size.
    static platform::Vec2 centre(const Label& l) { return {l.label_obj()->x, l.label_obj()->y}; }
    // Local bounds leave out the position of the text, so the size stays the same when alignment
    // moves it.
    static platform::Vec2 size(const Label& l) {
        const auto b = l.label_obj()->localBounds();
        return {b.width(), b.height()};
    }
};

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        LabelHAlign h;
        LabelVAlign v;
    };
    const Case cases[] = {{LabelHAlign::Left, LabelVAlign::Top},       {LabelHAlign::Center, LabelVAlign::Center},
                          {LabelHAlign::Right, LabelVAlign::Bottom},   {LabelHAlign::Left, LabelVAlign::Bottom},
                          {LabelHAlign::Right, LabelVAlign::Top}};
    // The first three cases cover each alignment once per axis; the last two mix corners, so a
    // swap of the two axes would show.
    for (const auto& c : cases) {
        Label* l = make({.text = "Score", .width = 200, .height = 50, .halign = c.h, .valign = c.v});
        const auto s = size(*l);
        ASSERT_GT(s.x, 0);
        // The text object is placed by its centre, so an edge alignment keeps it half its own size
        // from that edge. A text 60 wide in the 200 box is centred at 30, 100 or 170.
        const double x = c.h == LabelHAlign::Left ? s.x / 2 : c.h == LabelHAlign::Right ? 200 - s.x / 2 : 100;
        const double y = c.v == LabelVAlign::Top ? s.y / 2 : c.v == LabelVAlign::Bottom ? 50 - s.y / 2 : 25;
        EXPECT_DOUBLE_EQ(centre(*l).x, x);
        EXPECT_DOUBLE_EQ(centre(*l).y, y);
    }
}

TEST_F(LabelTest, AlignmentValuesAreNumbersOrNamesAndAnythingElseCentres) {
    EXPECT_EQ(labelHAlignFrom(0), LabelHAlign::Left);
    EXPECT_EQ(labelHAlignFrom("left"), LabelHAlign::Left);
    EXPECT_EQ(labelHAlignFrom(2), LabelHAlign::Right);
    EXPECT_EQ(labelHAlignFrom("right"), LabelHAlign::Right);
    EXPECT_EQ(labelHAlignFrom(1), LabelHAlign::Center);
    EXPECT_EQ(labelHAlignFrom("middle"), LabelHAlign::Center);
    EXPECT_EQ(labelHAlignFrom(Json()), LabelHAlign::Center);
    EXPECT_EQ(labelVAlignFrom("top"), LabelVAlign::Top);
    EXPECT_EQ(labelVAlignFrom(2), LabelVAlign::Bottom);
    // A digit inside a string is not read as a number, so "2" falls back to the middle although
    // the number 2 means bottom.
    EXPECT_EQ(labelVAlignFrom("2"), LabelVAlign::Center);
}

TEST_F(LabelTest, WithoutABoxTheOriginIsTheStartEndOrMiddleOfTheText) {
    Label* right = make({.text = "Level 3", .halign = LabelHAlign::Right});
    // Without a box, right alignment ends the text on the label's own origin.
    EXPECT_NEAR(right->label_obj()->contentBounds().xMax, right->localToContent(0, 0).x, 1e-9);
    Label* left = make({.text = "Level 3", .halign = LabelHAlign::Left});
    EXPECT_NEAR(left->label_obj()->contentBounds().xMin, 0, 1e-9);
    Label* mid = make({.text = "Level 3"});
    EXPECT_DOUBLE_EQ(centre(*mid).x, 0);
    EXPECT_DOUBLE_EQ(centre(*mid).y, 0);
    // Realigning moves the text, not the label.
    mid->setHAlgin(Json("right"));
    // The text now ends at the origin, so its centre lies half its width to the left.
    EXPECT_DOUBLE_EQ(centre(*mid).x, -size(*mid).x / 2);
    mid->setVAlgin(Json(0));
    // Vertical 0 is the top: the text hangs below the origin, and Y grows downwards, hence the
    // plus sign.
    EXPECT_DOUBLE_EQ(centre(*mid).y, size(*mid).y / 2);
}

TEST_F(LabelTest, AWrappedLabelCentresItsLinesInABlockAsWideAsItsBox) {
    Label* l = make({.text = "one two three four five six seven eight nine ten", .width = 150, .height = 300, .wrap = true});
    // The size is the wrap width, not that of the longest line, which is why the centre below is
    // half of 150.
    EXPECT_EQ(size(*l).x, 150);
    EXPECT_GT(l->label_obj()->lines().size(), 1u);
    EXPECT_EQ(l->label_obj()->options().align, platform::TextAlign::Center);
    EXPECT_DOUBLE_EQ(centre(*l).x, 75);
    l->setHAlgin(LabelHAlign::Left);
    EXPECT_EQ(l->label_obj()->options().align, platform::TextAlign::Left);
    EXPECT_DOUBLE_EQ(centre(*l).x, 75);  // the block fills the box either way
}

TEST_F(LabelTest, SetTextParamsFillsTheTemplateOfTheFirstCall) {
    Label* l = make({.text = "Best {1} on {3} of {2}", .width = 300, .height = 40});
    l->setTextParams("01:05");
    EXPECT_EQ(l->getText(), "Best 01:05 on {3} of {2}");
    // An empty optional leaves its placeholder standing, so {1} and {2} show again while {3} takes
    // the 7.
    l->setTextParams(std::nullopt, std::nullopt, 7);
    EXPECT_EQ(l->getText(), "Best {1} on 7 of {2}");  // a fresh start from the template
    // This changes the shown text but not the stored template, which the next fill starts from.
    l->setText("ignored by the template");
    l->setTextParams("{2}", 2.5, "x");
    // The first value is itself "{2}". It is not filled a second time; the 2.5 goes just to the
    // template's own {2}.
    EXPECT_EQ(l->getText(), "Best {2} on x of 2.5");  // values go in literally
    EXPECT_EQ(*l->orgText(), "Best {1} on {3} of {2}");
    // Alignment runs again with the new text.
    EXPECT_DOUBLE_EQ(centre(*l).x, 150);
    // A placeholder without a value and a lone opening brace both pass through unchanged.
    EXPECT_EQ(fillTextParams("{1}{7}{", textParams("a")), "a{7}{");
}

TEST_F(LabelTest, TextsColoursAndDefaults) {
    Label* l = make({.text = ""});
    // An empty text in the options becomes one space, while a null given to setText below leaves a
    // truly empty string.
    EXPECT_EQ(l->getText(), " ");
    EXPECT_EQ(l->label_obj()->options().font, platform::kSystemFontBold);
    EXPECT_EQ(l->label_obj()->options().fontSize, 20);
    EXPECT_EQ(l->label_obj()->color, (platform::Color{255, 255, 255, 255}));
    l->setText(Json());
    EXPECT_EQ(l->getText(), "");
    l->setText(Json(5));
    EXPECT_EQ(l->getText(), "5");
    l->setText(Json(2.25));
    EXPECT_EQ(l->getText(), "2.25");
    // The 10 is taken as given; the string, the null and the out-of-range 300 all come out as 255.
    l->setTextColor(10, "x", Json(), 300);
    EXPECT_EQ(l->label_obj()->color, (platform::Color{10, 255, 255, 255}));
    l->setColor(1, 2, 3, 4);
    EXPECT_EQ(l->label_obj()->color, (platform::Color{1, 2, 3, 4}));
    EXPECT_EQ(l->parent(), &rt.stage());
    EXPECT_EQ(l->boxWidth(), 0);
}

TEST_F(LabelTest, TypewriterFontsAreDrawnInASerifFaceOfTheSameWeight) {
    const std::string sample = "The quick brown fox 0123";
    // Width stands in for the typeface here: the same sample at the same size measures differently
    // in different faces.
    auto width = [&](const char* font) {
        return platform::Text(platform::TextOptions{sample, font, 30}).localBounds().width();
    };
    EXPECT_GT(width("AmericanTypewriter"), 0);
    EXPECT_EQ(width("AmericanTypewriter"), width("serif"));
    EXPECT_EQ(width("AmericanTypewriter-Bold"), width("serif-Bold"));
    EXPECT_NE(width("AmericanTypewriter"), width(platform::kSystemFont));
    EXPECT_NE(width("AmericanTypewriter-Bold"), width("AmericanTypewriter"));
}

}  // namespace
}  // namespace sluice

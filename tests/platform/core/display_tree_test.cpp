/*
 * Builds small display trees and checks stacking, parenting, geometry, image sheets, sprites and
 * text layout, mostly against figures worked out by hand. Each test gets a fresh runtime and a
 * root group on its stage; the sheet and sprite fixtures also write a picture into a scratch
 * folder first. Bounds are in content coordinates, with y growing downwards and positive angles in
 * degrees turning clockwise. Sprites are stepped by advancing the runtime's clock, so their frames
 * can be checked at exact times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core_test_support.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

using sluice::testing::ScratchFolder;

// Joins the children's ids from the bottom of the stack to the top. With one-letter ids, "adbc"
// means that a is drawn lowest and c highest.
std::string ids(const Group& g) {
    std::string s;
    for (const auto& c : g.children()) s += c->id;
    return s;
}

// The group owns the rectangle, so the returned pointer is good only while something keeps the
// object alive.
Rect* named(Group& g, const std::string& id, double w = 10, double h = 10) {
    Rect* r = g.add<Rect>(w, h);
    r->id = id;
    return r;
}

// The small tolerance absorbs rounding, since the sine and cosine of a right angle do not come out
// as exactly 1 and 0.
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.xMin, x0, 1e-9);
    EXPECT_NEAR(b.yMin, y0, 1e-9);
    EXPECT_NEAR(b.xMax, x1, 1e-9);
    EXPECT_NEAR(b.yMax, y1, 1e-9);
}

class DisplayTree : public ::testing::Test {
protected:
    // Must stay above root, because members are initialised in order and root is taken from this
    // runtime's stage.
    Runtime rt{RuntimeOptions{640, 960}};
    Group& root = *rt.stage().add<Group>();
};

TEST_F(DisplayTree, StackingOrderFollowsInsertToFrontAndToBack) {
    Rect* a = named(root, "a");
    named(root, "b");
    Rect* c = named(root, "c");
    auto d = std::make_shared<Rect>(10, 10);
    d->id = "d";
    // Indices count from 0, so 1 puts d directly above a and shifts b and c up.
    root.insert(1, d);
    EXPECT_EQ(ids(root), "adbc");
    d->toFront();
    EXPECT_EQ(ids(root), "abcd");
    c->toBack();
    EXPECT_EQ(ids(root), "cabd");
    a->toFront();
    EXPECT_EQ(ids(root), "cbda");
    // An index beyond the end puts the object on top.
    auto e = std::make_shared<Rect>(10, 10);
    e->id = "e";
    root.insert(99, e);
    EXPECT_EQ(ids(root), "cbdae");
    EXPECT_EQ(root.indexOf(e.get()), 4u);
    EXPECT_EQ(root.child(0), c);
    EXPECT_EQ(root.child(5), nullptr);
}

TEST_F(DisplayTree, ReparentingMovesTheObjectAndRefusesCycles) {
    Group* left = root.add<Group>();
    Group* right = root.add<Group>();
    Rect* r = named(*left, "r");
    // Inserting an object that already has a parent moves it, so it leaves the left group by
    // itself.
    right->insert(r);
    EXPECT_EQ(left->numChildren(), 0u);
    ASSERT_EQ(right->numChildren(), 1u);
    EXPECT_EQ(r->parent(), right);

    // A group cannot become its own descendant (or its own child).
    Group* inner = right->add<Group>();
    inner->insert(right);
    inner->insert(inner);
    // The refused inserts must change nothing. Detaching the group before finding the cycle would
    // lose it from root.
    EXPECT_EQ(right->parent(), &root);
    EXPECT_EQ(inner->parent(), right);
    EXPECT_EQ(inner->numChildren(), 0u);
}

TEST_F(DisplayTree, RemovedObjectsReportGoneAndAreReleased) {
    Group* g = root.add<Group>();
    Rect* child = named(*g, "child");
    // Weak references do not keep the objects alive, so they can show whether removal really
    // released them.
    DisplayRef groupRef = g->weak_from_this();
    DisplayRef childRef = child->weak_from_this();
    ASSERT_NE(alive(groupRef), nullptr);

    // Only the group is removed directly; its child has to go with it.
    g->removeSelf();
    EXPECT_EQ(alive(groupRef), nullptr);
    EXPECT_EQ(alive(childRef), nullptr);
    EXPECT_EQ(root.numChildren(), 0u);
    // Nothing else owned them, so they are gone for good.
    EXPECT_TRUE(groupRef.expired());
    EXPECT_TRUE(childRef.expired());

    // An object kept alive by a caller still reads as removed and cannot be put back.
    Rect* kept = named(root, "kept");
    // This owning pointer keeps the object in memory after removal, so its removed state can still
    // be read.
    auto hold = kept->shared_from_this();
    kept->removeSelf();
    // A second removal has no effect.
    kept->removeSelf();
    EXPECT_TRUE(kept->removed());
    EXPECT_EQ(kept->parent(), nullptr);
    root.insert(hold);
    EXPECT_EQ(root.numChildren(), 0u);
}

TEST_F(DisplayTree, NestedRotationAndScaleCompose) {
    Group* g = root.add<Group>();
    g->x = 100;
    g->y = 200;
    g->rotation = 90;
    g->xScale = g->yScale = 2;
    Rect* r = g->add<Rect>(20, 10);
    r->x = 10;
    // Centre (10, 0) doubles to (20, 0) and turns clockwise to (0, 20); the 40 by 20 box stands up.
    expectBounds(r->contentBounds(), 90, 200, 110, 240);
    EXPECT_NEAR(r->contentWidth(), 20, 1e-9);
    EXPECT_NEAR(r->contentHeight(), 40, 1e-9);
    // (10, 0) is the middle of the right edge. Adding the child's x gives (20, 0), doubling gives
    // (40, 0), the turn gives (0, 40), and the group's position makes it (100, 240).
    const Vec2 corner = r->localToContent(10, 0);
    EXPECT_NEAR(corner.x, 100, 1e-9);
    EXPECT_NEAR(corner.y, 240, 1e-9);
    Vec2 local;
    // The reverse mapping has to bring the same point back to (10, 0).
    ASSERT_TRUE(r->contentToLocal(100, 240, local));
    EXPECT_NEAR(local.x, 10, 1e-9);
    EXPECT_NEAR(local.y, 0, 1e-9);

    // The child's own turn adds to the group's; a scale of 0 makes points unmappable.
    r->rotation = -90;
    // The two turns cancel, so the doubled 40 by 20 box lies flat around its centre (100, 220): 80
    // to 120 across and 210 to 230 down.
    expectBounds(r->contentBounds(), 80, 210, 120, 230);
    g->xScale = 0;
    EXPECT_FALSE(r->contentToLocal(100, 220, local));
}

TEST_F(DisplayTree, AnchorFractionsPlaceTheBoxAndPivotTheTurn) {
    Rect* r = root.add<Rect>(100, 50);
    r->x = 10;
    r->y = 20;
    r->setAnchor(0, 0);
    // With anchor (0, 0) the position is the top-left corner, so the box runs from (10, 20) to
    // (110, 70).
    expectBounds(r->contentBounds(), 10, 20, 110, 70);
    r->setAnchor(1, 1);
    // Now the position is the bottom-right corner: 10 - 100 = -90 and 20 - 50 = -30.
    expectBounds(r->contentBounds(), -90, -30, 10, 20);
    r->setAnchor(0.5, 0.5);
    // The position is the centre again, with half the size on each side: 10 - 50 = -40 and 20 - 25
    // = -5.
    expectBounds(r->contentBounds(), -40, -5, 60, 45);
    // Turning about the top-left corner swings the box down to the left of it.
    r->setAnchor(0, 0);
    r->rotation = 90;
    // The 100-wide side now points down, from 20 to 120, and the 50-high side points left, from 10
    // to -40.
    expectBounds(r->contentBounds(), -40, 20, 10, 120);
}

TEST_F(DisplayTree, VisibilityAndContentSize) {
    Group* g = root.add<Group>();
    Rect* r = g->add<Rect>(100, 50);
    r->xScale = 2;
    r->yScale = 0.5;
    EXPECT_NEAR(r->contentWidth(), 200, 1e-9);
    EXPECT_NEAR(r->contentHeight(), 25, 1e-9);
    // The group has no size of its own and takes the scaled extent of its child.
    EXPECT_NEAR(g->contentWidth(), 200, 1e-9);
    r->setWidth(30);
    // setWidth() sets the width before scaling, so 30 at a scale of 2 shows as 60.
    EXPECT_NEAR(r->contentWidth(), 60, 1e-9);

    EXPECT_TRUE(r->effectivelyVisible());
    g->isVisible = false;
    EXPECT_FALSE(r->effectivelyVisible());
    g->isVisible = true;
    auto hold = r->shared_from_this();
    r->removeSelf();
    EXPECT_TRUE(g->effectivelyVisible());
    // The object's own flag is untouched, but outside the tree it cannot count as visible.
    EXPECT_FALSE(r->effectivelyVisible());
}

// A 64 by 32 sheet: the left half green (frame 1), a red 16 by 16 square at (32, 0) that is
// frame 2, stored trimmed out of a 40 by 30 frame.
class SheetTest : public DisplayTree {
protected:
    void SetUp() override {
        path = dir.file("sheet.png");
        // A fatal failure in SetUp() keeps the test body from running without its picture.
        ASSERT_TRUE(coretest::writePicture(path, 64, 32, [](int x, int y) {
            if (x < 32) return coretest::kGreen;
            return (x < 48 && y < 16) ? coretest::kRed : coretest::kBlue;
        }));
    }
    ScratchFolder dir{"tree"};
    std::string path;
};

TEST_F(SheetTest, TrimmedFramesHaveTheFullFrameAsNaturalSize) {
    const auto options = nlohmann::ordered_json::parse(R"({"frames": [
        {"x": 0, "y": 0, "width": 32, "height": 32},
        {"x": 32, "y": 0, "width": 16, "height": 16, "sourceX": 4, "sourceY": 8, "sourceWidth": 40, "sourceHeight": 30}
    ]})");
    auto sheet = ImageSheet::fromOptions(path, options);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->frameCount(), 2u);

    // Frames are numbered from 1, so valid numbers here are 1 and 2.
    Image* plain = newImage(root, sheet, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width(), 32);
    Image* trimmed = newImage(root, sheet, 2);
    ASSERT_NE(trimmed, nullptr);
    // Only 16 by 16 pixels are stored, but the size reported is the untrimmed 40 by 30, so
    // trimming a frame does not change how much room it takes.
    EXPECT_EQ(trimmed->naturalWidth(), 40);
    EXPECT_EQ(trimmed->naturalHeight(), 30);
    EXPECT_NEAR(trimmed->contentWidth(), 40, 1e-9);
    EXPECT_NEAR(trimmed->contentHeight(), 30, 1e-9);
    EXPECT_EQ(sheet->frame(2)->sourceX, 4);
    EXPECT_EQ(sheet->frame(2)->sourceY, 8);

    EXPECT_EQ(newImage(root, sheet, 0), nullptr);
    EXPECT_EQ(newImage(root, sheet, 3), nullptr);
    // The two refused images must not leave empty children behind.
    EXPECT_EQ(root.numChildren(), 2u);
}

TEST_F(SheetTest, UnusableSheetsAreRefused) {
    // In order: no frame list, an empty list, a missing height, a zero width, a negative x, a
    // frame ending at 40 + 32 = 72 on a sheet 64 wide, and a number given as a string.
    const char* bad[] = {
        R"({})",
        R"({"frames": []})",
        R"({"frames": [{"x": 0, "y": 0, "width": 32}]})",
        R"({"frames": [{"x": 0, "y": 0, "width": 0, "height": 8}]})",
        R"({"frames": [{"x": -1, "y": 0, "width": 8, "height": 8}]})",
        R"({"frames": [{"x": 40, "y": 0, "width": 32, "height": 8}]})",  // reaches outside
        R"({"frames": [{"x": "0", "y": 0, "width": 8, "height": 8}]})",
    };
    for (const char* text : bad) {
        EXPECT_EQ(ImageSheet::fromOptions(path, nlohmann::ordered_json::parse(text)), nullptr) << text;
    }
    // A picture that cannot be loaded gives null, both for a sheet and for a plain image, and adds
    // nothing to the group.
    EXPECT_EQ(ImageSheet::create(dir.file("missing.png"), {SheetFrame{0, 0, 8, 8}}), nullptr);
    EXPECT_EQ(newImage(root, dir.file("missing.png")), nullptr);
    EXPECT_EQ(root.numChildren(), 0u);
}

// Four 8 by 8 frames side by side.
class SpriteTest : public DisplayTree {
protected:
    void SetUp() override {
        const std::string path = dir.file("strip.png");
        ASSERT_TRUE(coretest::writeSolidPicture(path, 32, 8, coretest::kWhite));
        sheet = ImageSheet::create(path, {{0, 0, 8, 8}, {8, 0, 8, 8}, {16, 0, 8, 8}, {24, 0, 8, 8}});
        ASSERT_NE(sheet, nullptr);
    }
    // The group shares ownership of the sprite, so the raw pointer stays valid after the local
    // pointer goes.
    Sprite* make(std::vector<SpriteSequence> sequences) {
        auto s = std::make_shared<Sprite>(sheet, std::move(sequences));
        Sprite* raw = s.get();
        root.insert(s);
        return raw;
    }
    // The sprite's frame after the clock reaches t ms.
    size_t frameAt(Sprite* s, double t) {
        // advance() takes a duration, so the target time is turned into the distance from now.
        // Calls must therefore use times that do not go backwards.
        rt.advance(t - rt.now());
        return s->frame();
    }
    ScratchFolder dir{"tree"};
    std::shared_ptr<ImageSheet> sheet;
};

TEST_F(SpriteTest, StepsAtTheSequenceRateAndStopsAfterItsLoops) {
    // 400 ms for four frames: a frame every 100 ms, played twice.
    Sprite* s = make({SpriteSequence{"walk", 1, 4, {}, 400, 2}});
    s->play();
    EXPECT_EQ(frameAt(s, 0), 1u);
    EXPECT_EQ(frameAt(s, 90), 1u);
    EXPECT_EQ(frameAt(s, 100), 2u);
    EXPECT_EQ(frameAt(s, 300), 4u);
    // The second loop starts at 400 ms, back on the first frame.
    EXPECT_EQ(frameAt(s, 400), 1u);
    EXPECT_EQ(frameAt(s, 500), 2u);
    EXPECT_EQ(frameAt(s, 700), 4u);
    EXPECT_TRUE(s->isPlaying());
    // Two loops of 400 ms end at 800 ms. The sprite stops there and holds its last frame instead
    // of going back to the first.
    EXPECT_EQ(frameAt(s, 800), 4u);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(frameAt(s, 2000), 4u);
    EXPECT_EQ(s->frameIndex(), 4u);
}

TEST_F(SpriteTest, PauseHoldsAndSetFrameAndSequencesPickFrames) {
    // The second sequence lists its sheet frames, 3 and then 1, at 100 ms each. frame() gives the
    // position within the sequence and frameIndex() the frame on the sheet, so the two differ
    // here.
    Sprite* s = make({SpriteSequence{"all", 1, 4, {}, 400, 0}, SpriteSequence{"odd", 1, 1, {3, 1}, 200, 0}});
    s->play();
    EXPECT_EQ(frameAt(s, 100), 2u);
    s->pause();
    EXPECT_EQ(frameAt(s, 1000), 2u);
    s->setFrame(4);
    EXPECT_EQ(s->frame(), 4u);
    EXPECT_EQ(s->frameIndex(), 4u);
    s->setFrame(9);  // out of range: ignored
    EXPECT_EQ(s->frame(), 4u);
    // Looping forever: 4 wraps to 1 and the pause did not count.
    s->play();
    // One step takes 100 ms, and one extra runtime frame is allowed for the restart. Counting the
    // 900 ms of pause would have put the sprite elsewhere.
    EXPECT_EQ(frameAt(s, 1000 + Runtime::kFrameMs + 100), 1u);

    ASSERT_TRUE(s->setSequence("odd"));
    EXPECT_EQ(s->sequence(), "odd");
    // Switching starts at position 1 of the new sequence, which is sheet frame 3.
    EXPECT_EQ(s->frameIndex(), 3u);
    // An unknown name is refused and the current sequence stays.
    EXPECT_FALSE(s->setSequence("none"));
    EXPECT_EQ(s->sequence(), "odd");
    const double t = rt.now();
    // The sprite keeps playing across the switch without another play(), and reaches position 2,
    // sheet frame 1.
    EXPECT_EQ(frameAt(s, t + 100 + Runtime::kFrameMs), 2u);
    EXPECT_EQ(s->frameIndex(), 1u);
}

TEST_F(DisplayTree, SingleLineTextStaysOnOneLine) {
    // Without a width the text is not wrapped. The line break is laid out as a blank, while
    // displayText() still returns the text as it was given.
    Text* t = root.add<Text>(TextOptions{"Hello\nworld", kSystemFont, 24});
    ASSERT_TRUE(t->hasFont());
    ASSERT_EQ(t->lines().size(), 1u);
    EXPECT_EQ(t->lines()[0], "Hello world");
    EXPECT_EQ(t->displayText(), "Hello\nworld");
    EXPECT_GT(t->contentWidth(), 60);
    EXPECT_GT(t->contentHeight(), 20);
    const double oneLine = t->contentHeight();
    const double width = t->contentWidth();
    t->setText("Hello world, and more");
    EXPECT_GT(t->contentWidth(), width);
    EXPECT_NEAR(t->contentHeight(), oneLine, 1e-9);
}

// The font library reads broken UTF-8 its own way: text is laid out as the engine reads it.
TEST_F(DisplayTree, BrokenUtf8IsLaidOutAsReplacementCharacters) {
    // The literal is split because the hex escape would otherwise take in the A as another digit.
    // The first byte lacks its continuation and the last two begin a three-byte character that
    // never ends, so each group becomes one replacement character.
    const std::string broken = "\xC3" "A\xE2\x82";
    const std::string repaired = "\xEF\xBF\xBD" "A\xEF\xBF\xBD";
    // The repair has to hold both without a wrap width and with one.
    for (const double width : {0.0, 200.0}) {
        Text* t = root.add<Text>(TextOptions{broken, kSystemFont, 24, width});
        Text* same = root.add<Text>(TextOptions{repaired, kSystemFont, 24, width});
        ASSERT_TRUE(t->hasFont());
        EXPECT_EQ(t->displayText(), broken);
        EXPECT_EQ(t->lines(), std::vector<std::string>{repaired});
        EXPECT_EQ(t->contentWidth(), same->contentWidth());
    }
}

TEST_F(DisplayTree, WrappedTextKeepsItsWidthAndFitsEveryLine) {
    const std::string words = "The quick brown fox jumps over the lazy dog and keeps on running";
    Text* t = root.add<Text>(TextOptions{words + "\n\nSupercalifragilisticexpialidocious", kSystemFont, 24, 200,
                                         TextAlign::Center});
    ASSERT_TRUE(t->hasFont());
    Text* single = root.add<Text>(TextOptions{"x", kSystemFont, 24});
    // The height of one line is the unit for checking the height of the wrapped text.
    const double lineHeight = single->contentHeight();

    const auto lines = t->lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NEAR(t->contentWidth(), 200, 1e-9);
    EXPECT_NEAR(t->contentHeight(), lineHeight * static_cast<double>(lines.size()), 1e-9);
    std::string joined;
    bool sawBlank = false;
    for (const auto& line : lines) {
        // Each line is measured again as unwrapped text, because the wrapped object reports its
        // set width of 200 whatever its lines measure.
        single->setText(line);
        EXPECT_LE(single->contentWidth(), 200) << line;
        sawBlank = sawBlank || line.empty();
        joined += line;
    }
    EXPECT_TRUE(sawBlank);  // the empty line between the paragraphs is kept
    // Breaking only drops the blanks between words; the over-long word is split, not lost.
    std::string expected = words + "Supercalifragilisticexpialidocious";
    // Blanks are removed from both sides, since a blank at a break is dropped while those inside a
    // line remain.
    std::erase(expected, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expected);
}

// A word far wider than the line is broken into pieces that each fit, and nothing is lost,
// whatever the characters' byte lengths.
TEST_F(DisplayTree, AVeryLongWordBreaksIntoPiecesThatFit) {
    std::string word;
    // Mixes characters of one, two and three bytes: i = 0 adds two bytes, 1 adds one and 7 adds
    // three. A break in the middle of a character would damage it and show up in the comparison at
    // the end.
    for (int i = 0; word.size() < 20000; ++i) word += i % 3 == 0 ? "\xC3\xA9" : i % 7 == 0 ? "\xE2\x82\xAC" : "w";
    Text* t = root.add<Text>(TextOptions{"Start " + word + " end", kSystemFont, 24, 300});
    ASSERT_TRUE(t->hasFont());
    Text* single = root.add<Text>(TextOptions{"x", kSystemFont, 24});
    ASSERT_GT(t->lines().size(), 20u);
    std::string joined;
    for (const auto& line : t->lines()) {
        single->setText(line);
        EXPECT_LE(single->contentWidth(), 300) << line;
        EXPECT_FALSE(line.empty());
        // The added blank only separates the pieces and is erased again before the comparison.
        joined += line + " ";
    }
    std::erase(joined, ' ');
    EXPECT_EQ(joined, "Start" + word + "end");
}

}  // namespace
}  // namespace sluice::platform

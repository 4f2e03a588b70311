// Positions, sizes and anchors of layout objects: the tables as numbers, on built objects.

#include <gtest/gtest.h>

#include "common/tui/layout_math.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"
#include "tui_test_env.h"

namespace sluice {
namespace {

using testing::TuiEnv;

// Checks the layout tables twice: first as plain functions from a mode and a parent box to
// numbers, then on objects built from small documents written inside the tests. The built trees
// are measured on a 640 by 960 screen, through their anchor points, content bounds and the box
// fields kept in their layout info. Those fields are what children are laid out against, so a
// parent has to be settled before its children. Screen Y grows downwards, while anchors count Y
// from the bottom of the box.
TEST(LayoutMath, PositionModesInA640By960Box) {
    struct Case {
        LayoutPos pos;
        double x, y;
    };
    // Modes 0 to 3 pick the corner the offsets count from: bottom-left, top-left, top-right,
    // bottom-right. In mode 0, y is 960 - 20 = 940; in mode 2, x is 640 - 10 = 630. Mode 4 takes
    // percentages. Mode 5 acts like 0, and the 7 and the fractional 1.5 act like 1.
    const Case cases[] = {
        {{10, 20, 0}, 10, 940}, {{10, 20, 1}, 10, 20},   {{10, 20, 2}, 630, 20},  {{10, 20, 3}, 630, 940},
        {{50, 50, 4}, 320, 480}, {{10, 20, 5}, 10, 940}, {{10, 20, 7}, 10, 20},  {{10, 20, 1.5}, 10, 20},
    };
    for (const auto& c : cases) {
        const auto p = layoutPosition(c.pos, {640, 960});
        EXPECT_EQ(p.x, c.x) << "mode " << c.pos.mode;
        EXPECT_EQ(p.y, c.y) << "mode " << c.pos.mode;
    }
}

TEST(LayoutMath, SizeModesInA640By960Box) {
    struct Case {
        LayoutSize size;
        double w, h;
    };
    // Mode 0 is plain units, 1 percentages (50% of 640 is 320) and 2 the parent's box less a
    // margin (640 - 20 = 620). Mode 3 mixes a percentage width with a plain height, and mode 4 the
    // reverse, so 50 becomes 480. No size at all gives the whole parent box.
    const Case cases[] = {
        {{20, 40, 0}, 20, 40},   {{50, 25, 1}, 320, 240}, {{20, 40, 2}, 620, 920},
        {{50, 100, 3}, 320, 100}, {{120, 50, 4}, 120, 480}, {{}, 640, 960},
    };
    for (const auto& c : cases) {
        const auto box = layoutSize(c.size, {640, 960});
        ASSERT_TRUE(box) << "mode " << c.size.mode;
        EXPECT_EQ(box->width, c.w) << "mode " << c.size.mode;
        EXPECT_EQ(box->height, c.h) << "mode " << c.size.mode;
    }
    // An unknown size mode gives no box, unlike an unknown position mode, which still yields a
    // point. Callers have to test the result before using it.
    EXPECT_FALSE(layoutSize({10, 10, 5}, {640, 960}));
}

TEST(LayoutMath, AnchorPointsCountYFromTheBottomForBothKinds) {
    const LayoutBox box{200, 100};
    // Top-left kind: local origin at the top-left corner, Y down.
    EXPECT_POINT(layoutAnchorPoint(LayoutKind::TopLeft, {0, 0}, box), 0, 100);
    // Anchor y 1 is the top edge, which is local y 0 for this kind: (1 - 1) * 100.
    EXPECT_POINT(layoutAnchorPoint(LayoutKind::TopLeft, {1, 1}, box), 200, 0);
    EXPECT_POINT(layoutAnchorPoint(LayoutKind::TopLeft, {0.5, 0.5}, box), 100, 50);
    // Centre kind: the same points of the box, measured from its centre.
    EXPECT_POINT(layoutAnchorPoint(LayoutKind::Centre, {0, 0}, box), -100, 50);
    // From the centre, x is (1 - 0.5) * 200 = 100 and y is (0.5 - 1) * 100 = -50.
    EXPECT_POINT(layoutAnchorPoint(LayoutKind::Centre, {1, 1}, box), 100, -50);
    EXPECT_POINT(layoutAnchorPoint(LayoutKind::Centre, {0.5, 0.5}, box), 0, 0);
    // The kind decides which of the two formulas above applies, so a type sorted wrongly would be
    // off by half its box.
    EXPECT_EQ(layoutKindOf("scale9sprite"), LayoutKind::Centre);
    EXPECT_EQ(layoutKindOf("spritegroup"), LayoutKind::TopLeft);
}

class LayoutGeometry : public TuiEnv {};

TEST_F(LayoutGeometry, EveryPositionModePutsTheAnchorPointWhereTheTableSays) {
    // The same rect placed by each mode, inside a root that spans the content area.
    auto* root = load("modes.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "rect", "id": "m0", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [10, 20, 0]},
        {"type": "rect", "id": "m1", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [10, 20, 1]},
        {"type": "rect", "id": "m2", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [10, 20, 2]},
        {"type": "rect", "id": "m3", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [10, 20, 3]},
        {"type": "rect", "id": "m4", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [50, 50, 4]},
        {"type": "rect", "id": "m5", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [10, 20, 5]},
        {"type": "rect", "id": "m7", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [10, 20, 7]}]})");
    // Stops here on a failed load, because the lookups below start from this root.
    ASSERT_NE(root, nullptr);
    const std::pair<const char*, platform::Vec2> expected[] = {
        {"m0", {10, 940}}, {"m1", {10, 20}},  {"m2", {630, 20}}, {"m3", {630, 940}},
        {"m4", {320, 480}}, {"m5", {10, 940}}, {"m7", {10, 20}},
    };
    for (const auto& [id, at] : expected) {
        SCOPED_TRACE(id);
        auto& o = find(root, id);
        // This checks the loader's own anchor point; the corner check below reaches the same place
        // through the drawn bounds, so an error in the anchor point alone cannot hide. For m0 the
        // box is x 10 to 50 and y 910 to 940.
        EXPECT_POINT(anchorOnScreen(o), at.x, at.y);
        // No anchor: the bottom-left corner of the box is the point placed.
        const auto b = o.contentBounds();
        EXPECT_POINT((platform::Vec2{b.xMin, b.yMax}), at.x, at.y);
    }
}

TEST_F(LayoutGeometry, AnchorsPickThePointOfTheBoxForEveryKind) {
    // The sprite and the button give no size, so their boxes come from their pictures. With anchor
    // [0.25, 0.75] the 80 by 60 sprite starts at 100 - 0.25 * 80 = 80 and 100 - 0.25 * 60 = 85.
    auto* root = load("anchors.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "rect", "id": "centre", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [100, 100, 1], "anchor": [0.5, 0.5]},
        {"type": "rect", "id": "topRight", "color": [1, 2, 3], "boxsize": [40, 30, 0], "pos": [100, 100, 1], "anchor": [1, 1]},
        {"type": "group", "id": "grp", "boxsize": [40, 30, 0], "pos": [100, 100, 1], "anchor": [1, 1],
         "children": [{"type": "rect", "id": "fill", "color": [1, 2, 3]}]},
        {"type": "label", "id": "lbl", "text": "x", "boxsize": [40, 30], "pos": [100, 100, 1], "anchor": [0.5, 0.5]},
        {"type": "sprite", "id": "spr", "image": "images/tile.png", "pos": [100, 100, 1], "anchor": [0.25, 0.75]},
        {"type": "button", "id": "btn", "imagedefault": ["", "images/button.png"], "pos": [100, 100, 1], "anchor": [0.5, 0]}]})");
    ASSERT_NE(root, nullptr);
    // Returns the drawn bounds in screen coordinates, so the checks below do not rely on the
    // anchor point the layout code stored.
    auto box = [&](const char* id) { return find(root, id).contentBounds(); };
    EXPECT_POINT((platform::Vec2{(box("centre").xMin + box("centre").xMax) / 2, (box("centre").yMin + box("centre").yMax) / 2}), 100, 100);
    EXPECT_POINT((platform::Vec2{box("topRight").xMax, box("topRight").yMin}), 100, 100);
    // A group's box is its box fields: its child fills it, top-right corner on the point.
    EXPECT_POINT((platform::Vec2{box("fill").xMin, box("fill").yMin}), 60, 100);
    // The 40 by 30 group hangs from its top-right corner at (100, 100), so it spans x 60 to 100
    // and y 100 to 130.
    EXPECT_POINT((platform::Vec2{box("fill").xMax, box("fill").yMax}), 100, 130);
    EXPECT_POINT(anchorOnScreen(find(root, "lbl")), 100, 100);
    EXPECT_POINT(find(root, "lbl").localToContent(0, 0), 80, 85);  // its box's top-left corner
    // An 80 by 60 image: a quarter in from the left, three quarters up from the bottom.
    EXPECT_POINT((platform::Vec2{box("spr").xMin, box("spr").yMin}), 80, 85);
    // A 200 by 80 button: the middle of its bottom edge.
    EXPECT_POINT((platform::Vec2{box("btn").xMin, box("btn").yMax}), 0, 100);
}

TEST_F(LayoutGeometry, SizesAgainstTheParentsBoxAndChildrenAgainstTheirParent) {
    auto* root = load("sizes.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "group", "id": "margin", "boxsize": [20, 40, 2], "pos": [10, 20, 1], "anchor": [0, 1], "children": [
            {"type": "rect", "id": "half", "color": [1, 2, 3], "boxsize": [50, 50, 1], "pos": [0, 0, 1], "anchor": [0, 1]},
            {"type": "group", "id": "whole", "pos": [0, 0, 1], "anchor": [0, 1]}]},
        {"type": "group", "id": "mixed", "contentsize": [50, 100, 3]},
        {"type": "rect", "id": "both", "color": [1, 2, 3], "boxsize": [120, 50, 4], "contentsize": [1, 1, 0]},
        {"type": "group", "id": "none"}]})");
    ASSERT_NE(root, nullptr);
    auto fields = [&](const char* id) {
        // An object without a box yields -1 by -1, which no expected size matches, so the test
        // reports a wrong number instead of reading an empty optional.
        const LayoutInfo* info = layoutInfo(find(root, id));
        return info && info->hasBox() ? LayoutBox{*info->tui_content_width, *info->tui_content_height} : LayoutBox{-1, -1};
    };
    // The root has no parent in the document; without a size it takes the whole content area.
    EXPECT_EQ(fields("root").width, 640);
    EXPECT_EQ(fields("root").height, 960);
    // The margin is taken off once per axis, not once per side: 640 - 20 and 960 - 40.
    EXPECT_EQ(fields("margin").width, 620);
    EXPECT_EQ(fields("margin").height, 920);
    // There is no boxsize here, so contentsize is used: 50% of 640 across, and 100 plain units
    // down.
    EXPECT_EQ(fields("mixed").width, 320);
    EXPECT_EQ(fields("mixed").height, 100);
    EXPECT_EQ(fields("none").width, 640);
    EXPECT_EQ(fields("none").height, 960);
    EXPECT_EQ(fields("whole").width, 620);  // a group without a size takes its parent's whole box
    EXPECT_EQ(fields("whole").height, 920);
    // Half of the margin group's 620 by 920, not of the screen, placed at that group's top-left
    // corner (10, 20).
    const auto half = find(root, "half").contentBounds();
    EXPECT_POINT((platform::Vec2{half.xMin, half.yMin}), 10, 20);
    EXPECT_POINT((platform::Vec2{half.width(), half.height()}), 310, 460);
    // boxsize wins over contentsize.
    EXPECT_EQ(find(root, "both").width(), 120);
    // Mode 4 of boxsize: half of 960. The contentsize beside it would have given 1 by 1.
    EXPECT_EQ(find(root, "both").height(), 480);
}

TEST_F(LayoutGeometry, RotationScaleAndFlipActAboutTheAnchorPoint) {
    // The rect has no anchor, so it turns about its bottom-left corner; the sprite scales and
    // flips about its middle.
    auto* root = load("turn.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "rect", "id": "turned", "color": [1, 2, 3], "boxsize": [100, 40, 0], "pos": [200, 300, 1], "rotation": 90},
        {"type": "sprite", "id": "flipped", "image": "images/tile.png", "pos": [300, 300, 1], "anchor": [0.5, 0.5],
         "scale": [2, 2], "flip": [true, false], "alpha": 0.25, "blendmode": "add"}]})");
    ASSERT_NE(root, nullptr);
    auto& turned = find(root, "turned");
    EXPECT_POINT(anchorOnScreen(turned), 200, 300);
    // The bottom-left corner stays put; the box that reached right and up now reaches down and right.
    const auto b = turned.contentBounds();
    // Unturned, the box covers x 200 to 300 and y 260 to 300. A clockwise quarter turn about (200,
    // 300) sends the 40 units that rose above the point to its right, and the 100 units on its
    // right to below it.
    EXPECT_NEAR(b.xMin, 200, 1e-9);
    EXPECT_NEAR(b.xMax, 240, 1e-9);
    EXPECT_NEAR(b.yMin, 300, 1e-9);
    EXPECT_NEAR(b.yMax, 400, 1e-9);
    auto& flipped = find(root, "flipped");
    // A horizontal flip is a negative X scale, so it combines with the scale field: 2 becomes -2
    // while Y keeps 2.
    EXPECT_EQ(flipped.xScale, -2);
    EXPECT_EQ(flipped.yScale, 2);
    EXPECT_EQ(flipped.alpha, 0.25);
    EXPECT_EQ(flipped.blendMode, platform::BlendMode::Add);
    EXPECT_POINT(anchorOnScreen(flipped), 300, 300);
    // Bounds ignore the sign of the scale: the 80 wide picture doubled is 160.
    EXPECT_EQ(flipped.contentBounds().width(), 160);
}

TEST_F(LayoutGeometry, NineSlicePanelTilesItsBoxWithZeroInsetsAsThirds) {
    // Zero insets would leave the corners without any size, so each is replaced by a third of the
    // image size on its axis.
    auto* root = load("nine.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "scale9sprite", "id": "panel", "image": ["", "images/panel.png"], "imagesize": [90, 60],
         "insetleft": 0, "insetright": 0, "insettop": 0, "insetbottom": 0,
         "boxsize": [300, 200, 0], "pos": [320, 480, 1], "anchor": [0.5, 0.5]}]})");
    ASSERT_NE(root, nullptr);
    auto& panel = find(root, "panel");
    EXPECT_EQ(layoutInfo(panel)->tui_type, "scale9sprite");
    // Insets 0 on 90 by 60 become 30 and 20; the nine parts cover 170..470 by 380..580 exactly.
    const double xs[4] = {170, 200, 440, 470}, ys[4] = {380, 400, 560, 580};
    // Slices run row by row, with column i % 3 and row i / 3. Slice 5 is the right column of the
    // middle row: x 440 to 470, y 400 to 560. Neighbours share an edge value, so a gap or an
    // overlap fails.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        platform::Image* part = tui_slice(panel, static_cast<Slice>(i));
        ASSERT_NE(part, nullptr);
        // Child order and slice number must agree, since this is also the order in which the parts
        // are drawn.
        EXPECT_EQ(panel.asGroup()->child(static_cast<size_t>(i)), part);  // inserted in slice order
        const auto b = part->contentBounds();
        EXPECT_NEAR(b.xMin, xs[i % 3], 1e-9);
        EXPECT_NEAR(b.xMax, xs[i % 3 + 1], 1e-9);
        EXPECT_NEAR(b.yMin, ys[i / 3], 1e-9);
        EXPECT_NEAR(b.yMax, ys[i / 3 + 1], 1e-9);
    }
    // The corners are cut from the picture at their own size.
    const platform::SheetFrame* corner = tui_slice(panel, Slice::BR)->sheet()->frame(9);
    // Frames are numbered from 1, so 9 is the bottom-right one. It starts at 90 - 30 = 60 and 60 -
    // 20 = 40 in the picture.
    EXPECT_EQ(corner->x, 60);
    EXPECT_EQ(corner->y, 40);
    EXPECT_EQ(corner->width, 30);
    EXPECT_EQ(corner->height, 20);
}

TEST_F(LayoutGeometry, SpriteWithChildrenBecomesASpriteGroupEvenWhenEmpty) {
    // The holder has an empty children list and the plain one has no list at all. It is the
    // presence of the key that makes the group, not the number of children.
    auto* root = load("sprites.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "sprite", "id": "plain", "image": "images/tile.png"},
        {"type": "sprite", "id": "holder", "image": "images/tile.png", "children": [], "pos": [0, 0, 1], "anchor": [0, 1]},
        {"type": "sprite", "id": "parent", "image": "images/tile.png", "pos": [100, 100, 1], "anchor": [0, 1], "children": [
            {"type": "rect", "id": "inside", "color": [1, 2, 3], "boxsize": [10, 10, 0], "pos": [0, 0, 0]}]}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(layoutInfo(find(root, "plain"))->tui_type, "sprite");
    EXPECT_STREQ(find(root, "plain").typeName(), "image");
    auto& holder = find(root, "holder");
    EXPECT_EQ(layoutInfo(holder)->tui_type, "spritegroup");
    // The picture's size becomes the group's box, and that box is what its children are laid out
    // against.
    EXPECT_EQ(*layoutInfo(holder)->tui_content_width, 80);
    EXPECT_EQ(*layoutInfo(holder)->tui_content_height, 60);
    // The picture itself is the first child, so children from the document come after it and are
    // drawn over it.
    ASSERT_EQ(holder.asGroup()->numChildren(), 1u);
    const auto picture = holder.asGroup()->child(0)->contentBounds();
    EXPECT_POINT((platform::Vec2{picture.xMin, picture.yMin}), 0, 0);
    // Children are laid out in the picture's box: [0, 0, 0] is its bottom-left corner.
    EXPECT_POINT(anchorOnScreen(find(root, "inside")), 100, 160);
}

TEST_F(LayoutGeometry, RelayoutFollowsTheParentsNewBox) {
    auto* root = load("relayout.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "group", "id": "panel", "boxsize": [400, 300, 0], "pos": [0, 0, 1], "anchor": [0, 1], "children": [
            {"type": "group", "id": "inner", "boxsize": [50, 50, 1], "children": [
                {"type": "rect", "id": "corner", "color": [1, 2, 3], "boxsize": [10, 10, 0], "pos": [0, 0, 3], "anchor": [1, 0]}]}]}]})");
    ASSERT_NE(root, nullptr);
    auto& panel = find(root, "panel");
    // The inner group is half the panel, 200 by 150, and sits in the panel's bottom-left corner as
    // it gives no position. Its bottom-right corner is therefore (200, 300).
    EXPECT_POINT(anchorOnScreen(find(root, "corner")), 200, 300);
    // This changes just the requested size. The panel has to be updated first, so that its box
    // fields are new when the children are laid out from them.
    layoutInfo(panel)->tui_size = LayoutSize{600, 800, 0};
    tui_updateLayout(panel);
    tui_updateChildrenLayout(panel);
    EXPECT_EQ(*layoutInfo(find(root, "inner"))->tui_content_width, 300);
    // The change reaches a grandchild: the inner group is now 300 by 400 at the bottom of the 800
    // high panel.
    EXPECT_POINT(anchorOnScreen(find(root, "corner")), 300, 800);
}

}  // namespace
}  // namespace sluice

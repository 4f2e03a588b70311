/*
 * Draws small scenes and checks the pixels that come out. Most tests build a tree on the fixture's
 * runtime, call frame() to render it into a picture, and sample that picture at points worked out
 * by hand. The last two tests hold renderers of their own, because they check behaviour that spans
 * several frames: when a frame may be skipped, and whether a frame that reuses earlier drawing
 * matches a full redraw.
 */
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "core_test_support.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/scroll_view.h"

namespace sluice::platform {
namespace {

using coretest::closeTo;
using coretest::kBlack;
using coretest::kBlue;
using coretest::kGreen;
using coretest::kRed;
using coretest::kWhite;
using coretest::Picture;
using sluice::testing::ScratchFolder;

// The tolerance of 40 accepts red that is slightly off at an edge, and still tells it from the
// other colours used here. Also passed to Picture::count as its test.
bool isRed(Color c) { return closeTo(c, kRed, 40); }

// Each test gets a fresh runtime, one group on its stage and a scratch folder for pictures. Tests
// that draw several cases empty root between them, while things added straight to the stage stay
// until they are removed.
class RenderTest : public ::testing::Test {
protected:
    // Renders the tree as it is now, so a test can change it and call again. At the default 640 by
    // 960 the output has the size of the content, and content coordinates are pixel coordinates.
    Picture frame(int w = 640, int h = 960, Color background = kBlack) {
        return coretest::renderFrame(rt, w, h, dir, background);
    }
    // x and y are the centre of the rect, not its corner: 20 by 20 at (10, 10) fills the top-left
    // corner of its parent.
    Rect* rect(Group& parent, double w, double h, double x, double y, Color c = kRed) {
        Rect* r = parent.add<Rect>(w, h);
        r->x = x;
        r->y = y;
        r->color = c;
        return r;
    }

    Runtime rt{RuntimeOptions{640, 960}};
    // Has to be declared after rt, since members are initialised in order and this one is made on
    // rt's stage.
    Group& root = *rt.stage().add<Group>();
    ScratchFolder dir{"render"};
};

TEST_F(RenderTest, NestedGroupsComposeScaleAndRotationInOrder) {
    // The group doubles x, then turns a quarter clockwise: a 40 by 20 rect becomes a 20 by 80
    // bar standing at (320, 480).
    Group* g = rt.stage().add<Group>();
    g->x = 320;
    g->y = 480;
    g->rotation = 90;
    g->xScale = 2;
    rect(*g, 40, 20, 0, 0);
    const Picture p = frame();
    ASSERT_TRUE(p.valid());
    // The bar spans x 310..330 and y 440..520. These two points lie 5 pixels inside its ends.
    EXPECT_TRUE(isRed(p.at(320, 445)));
    EXPECT_TRUE(isRed(p.at(320, 515)));
    EXPECT_TRUE(isRed(p.at(312, 480)));
    EXPECT_FALSE(isRed(p.at(335, 480)));  // a scale applied after the turn would reach here
    // Without the turn the rect would be 80 wide, 280..360, and would cover this point.
    EXPECT_FALSE(isRed(p.at(355, 480)));
    EXPECT_FALSE(isRed(p.at(320, 530)));
}

TEST_F(RenderTest, ImagesAndShapesCoverTheSamePixelsUnderAnyTransform) {
    // Straight, turned, mirrored and sheared (a turn inside a stretch inside a turn): a white
    // picture tinted red must cover what a red rect covers under the same transforms.
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("white.png"), 60, 30, kWhite));
    struct Case {
        const char* what;
        double outerTurn, stretchX, stretchY, innerTurn;
    };
    const Case cases[] = {
        {"straight", 0, 1, 1, 0},        {"scaled", 0, 2, 1.5, 0},     {"turned", 30, 1, 1, 0},
        {"mirrored", 0, -1, 1, 20},      {"upside down", 0, 1, -1, 0}, {"sheared", 30, 2, 1, 45},
        {"sheared back", -60, 1, 3, 30},
    };
    for (const auto& c : cases) {
        // Rebuilds the whole tree for each drawing, so the two pictures differ only in the kind of
        // object at the innermost level.
        auto draw = [&](bool asImage) {
            root.removeChildren();
            Group* outer = root.add<Group>();
            outer->x = 320;
            outer->y = 480;
            outer->rotation = c.outerTurn;
            Group* stretch = outer->add<Group>();
            stretch->xScale = c.stretchX;
            stretch->yScale = c.stretchY;
            DisplayObject* o = nullptr;
            if (asImage) {
                o = newImage(*stretch, dir.file("white.png"));
                o->color = kRed;
            } else {
                o = rect(*stretch, 60, 30, 0, 0);
            }
            // Off the centre of its parent, so transforms applied in the wrong order move the
            // object as well as reshape it.
            o->x = 20;
            o->rotation = c.innerTurn;
            return frame();
        };
        const Picture shape = draw(false);
        const Picture image = draw(true);
        // Rotated copies and rasterised triangles may round an edge a pixel apart; a pixel of
        // one with nothing of the other nearby is a misplaced picture.
        constexpr int kX0 = 140, kY0 = 300, kSize = 360, kReach = 2;
        auto redAt = [](const Picture& p, int x, int y) { return isRed(p.at(x, y)); };
        // Looks at the 5 by 5 pixels around the point, which forgives edges rounded up to two
        // pixels apart.
        auto nearby = [&](const Picture& p, int x, int y) {
            for (int dy = -kReach; dy <= kReach; ++dy) {
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    if (redAt(p, x + dx, y + dy)) return true;
                }
            }
            return false;
        };
        int covered = 0, astray = 0;
        for (int y = kY0; y < kY0 + kSize; ++y) {
            for (int x = kX0; x < kX0 + kSize; ++x) {
                const bool a = redAt(shape, x, y), b = redAt(image, x, y);
                covered += a ? 1 : 0;
                // The search goes to the picture that lacks red at this pixel: the image when the
                // shape has it, and the shape when the image has it.
                if (a != b && !nearby(a ? image : shape, x, y)) ++astray;
            }
        }
        // Two empty pictures would agree perfectly. The smallest case covers 60 by 30, or 1800
        // pixels, so 1000 proves that something was drawn.
        EXPECT_GT(covered, 1000) << c.what;
        EXPECT_EQ(astray, 0) << c.what << ": " << astray << " of " << covered;
    }
}

TEST_F(RenderTest, PicturesKeepTheirOrientationWhenTurnedAndMirrored) {
    // 40 by 20, red in the top-left quarter only: any wrong turn or flip moves the red.
    ASSERT_TRUE(coretest::writePicture(dir.file("quarter.png"), 40, 20, [](int x, int y) {
        return (x < 20 && y < 10) ? kRed : kBlue;
    }));
    struct Case {
        const char* what;
        double groupTurn, groupScaleX, groupScaleY;
        double turn, scaleX, scaleY;
    };
    const Case cases[] = {
        {"as is", 0, 1, 1, 0, 1, 1},
        {"mirrored", 0, 1, 1, 0, -1, 1},
        {"flipped", 0, 1, 1, 0, 1, -1},
        {"both", 0, 1, 1, 0, -1, -1},
        {"turned", 0, 1, 1, 90, 1, 1},
        {"turned and mirrored", 0, 1, 1, 30, -1, 1},
        {"turned in a mirrored group", 0, -1, 1, 30, 1, 1},
        {"turned in a flipped group", 0, 1, -1, 60, 2, 1},
        {"sheared", 45, 2, 1, 30, 1, 1},
    };
    for (const auto& c : cases) {
        root.removeChildren();
        Group* g = root.add<Group>();
        g->x = 320;
        g->y = 480;
        g->rotation = c.groupTurn;
        g->xScale = c.groupScaleX;
        g->yScale = c.groupScaleY;
        Image* img = newImage(*g, dir.file("quarter.png"));
        ASSERT_NE(img, nullptr);
        img->rotation = c.turn;
        img->xScale = c.scaleX;
        img->yScale = c.scaleY;
        const Picture p = frame();
        struct Sample {
            double x, y;
            Color expected;
        };
        // Local coordinates start at the picture's centre, so these are the middles of its four
        // quarters.
        for (const Sample& s : {Sample{-10, -5, kRed}, Sample{10, -5, kBlue}, Sample{-10, 5, kBlue}, Sample{10, 5, kBlue}}) {
            // The sample point goes through the same transforms as the picture, so the expected
            // colours hold for every case. This ties what is drawn to what localToContent reports.
            const Vec2 at = img->localToContent(s.x, s.y);
            const Color got = p.at(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_TRUE(closeTo(got, s.expected, 40))
                << c.what << ": local " << s.x << "," << s.y << " at " << at.x << "," << at.y << " is "
                << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
}

TEST_F(RenderTest, ContentOfAnotherAspectIsCentredBetweenBlackBars) {
    // Fills the whole content, so any black seen below belongs to a bar.
    Rect* full = rect(rt.stage(), 640, 960, 320, 480, kBlue);
    rect(rt.stage(), 20, 20, 10, 10, kRed);  // the top-left corner of the content
    rect(rt.stage(), 100, 40, -40, 480, kGreen);  // hangs off the left edge

    // Wider output: bars left and right, scale 1.
    Picture p = frame(800, 960, kWhite);
    // The spare 160 pixels split into bars of 80, and content runs from 80 to 720. So 79 is the
    // last column of the left bar, and 85 is content x = 5.
    EXPECT_TRUE(closeTo(p.at(40, 480), kBlack));
    EXPECT_TRUE(closeTo(p.at(760, 480), kBlack));
    EXPECT_TRUE(closeTo(p.at(79, 10), kBlack));
    EXPECT_TRUE(closeTo(p.at(85, 5), kRed));
    EXPECT_TRUE(closeTo(p.at(400, 300), kBlue));
    // The green rect spans content x -90..10, which is -10..90 in the output. Only the part from
    // 80 on may show.
    EXPECT_TRUE(closeTo(p.at(85, 480), kGreen));
    EXPECT_TRUE(closeTo(p.at(75, 480), kBlack));  // nothing spills onto a bar

    // Taller and smaller output: half scale, bars above and below.
    p = frame(320, 600, kWhite);
    // Scale is the smaller of 320/640 and 600/960, so 0.5. The content is 480 tall with 60 pixels
    // of bar above and below, and output (4, 64) is content (8, 8).
    EXPECT_TRUE(closeTo(p.at(160, 30), kBlack));
    EXPECT_TRUE(closeTo(p.at(160, 570), kBlack));
    EXPECT_TRUE(closeTo(p.at(4, 64), kRed));
    EXPECT_TRUE(closeTo(p.at(160, 300), kBlue));

    // The background colour fills the content area only.
    full->removeSelf();
    p = frame(800, 960, kWhite);
    EXPECT_TRUE(closeTo(p.at(400, 600), kWhite));
    EXPECT_TRUE(closeTo(p.at(40, 600), kBlack));
}

TEST_F(RenderTest, ScrollViewsDrawOnlyInsideTheirBox) {
    ScrollViewOptions o;
    o.width = 200;
    o.height = 200;
    auto* view = rt.stage().add<ScrollView>(o);
    view->x = 100;
    view->y = 100;
    // The view covers 100..300 both ways. With the scroll below, the rect covers 0..400, so it
    // passes every side of the view by 100.
    rect(view->content(), 400, 400, 150, 150);  // reaches far outside the view
    view->scrollToPosition(-50, -50, 0);

    const Picture p = frame();
    EXPECT_TRUE(isRed(p.at(105, 105)));
    EXPECT_TRUE(isRed(p.at(295, 295)));
    EXPECT_FALSE(isRed(p.at(95, 150)));
    EXPECT_FALSE(isRed(p.at(305, 150)));
    EXPECT_FALSE(isRed(p.at(150, 305)));
    // The exact count catches both a spill outside the box and a gap inside it.
    EXPECT_EQ(p.count(0, 0, 640, 960, isRed), 200 * 200);
}

TEST_F(RenderTest, AlphaMultipliesDownTheTreeAndTintColoursPictures) {
    Rect* half = rect(rt.stage(), 100, 100, 100, 100, kWhite);
    half->alpha = 0.5;
    Group* g = rt.stage().add<Group>();
    g->alpha = 0.5;
    Rect* quarter = rect(*g, 100, 100, 300, 100, kWhite);
    quarter->alpha = 0.5;
    Rect* hidden = rect(rt.stage(), 100, 100, 500, 100, kWhite);
    hidden->isVisible = false;

    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("white.png"), 50, 50, kWhite));
    Image* tinted = newImage(rt.stage(), dir.file("white.png"));
    ASSERT_NE(tinted, nullptr);
    tinted->x = 100;
    tinted->y = 300;
    tinted->color = {0, 255, 0, 255};
    Image* faded = newImage(rt.stage(), dir.file("white.png"));
    faded->x = 300;
    faded->y = 300;
    faded->color = {0, 0, 255, 255};
    faded->alpha = 0.5;

    const Picture p = frame();
    // White at alpha 0.5 over black gives 255 * 0.5, about 128. Inside the half-transparent group
    // the factors multiply to 0.25, giving about 64.
    EXPECT_TRUE(closeTo(p.at(100, 100), {128, 128, 128, 255}, 3));
    EXPECT_TRUE(closeTo(p.at(300, 100), {64, 64, 64, 255}, 3));
    EXPECT_TRUE(closeTo(p.at(500, 100), kBlack));
    EXPECT_TRUE(closeTo(p.at(100, 300), kGreen));
    EXPECT_TRUE(closeTo(p.at(300, 300), {0, 0, 128, 255}, 3));
}

TEST_F(RenderTest, TrimmedFramesDrawWhereTheyLieInTheFullFrame) {
    // A red 16 by 16 square stored at (32, 0) of the sheet is frame 2, placed at (4, 8) of a
    // 40 by 30 frame; the rest of that frame is empty.
    const std::string path = dir.file("sheet.png");
    ASSERT_TRUE(coretest::writePicture(path, 64, 32, [](int x, int y) {
        return (x >= 32 && x < 48 && y < 16) ? kRed : kGreen;
    }));
    SheetFrame trimmed{32, 0, 16, 16, true, 4, 8, 40, 30};
    // Frames are numbered from 1, so the trimmed one, second in the list, is frame 2.
    auto sheet = ImageSheet::create(path, {SheetFrame{0, 0, 32, 32}, trimmed});
    ASSERT_NE(sheet, nullptr);
    Image* img = newImage(rt.stage(), sheet, 2);
    ASSERT_NE(img, nullptr);
    img->x = 320;  // the full frame covers 300..340 by 465..495
    img->y = 480;

    Picture p = frame();
    // The square starts at 300 + 4 and 465 + 8 and covers 304..319 by 473..488. The points below
    // test its first and last pixels and those just beyond.
    EXPECT_EQ(p.count(0, 0, 640, 960, isRed), 16 * 16);
    EXPECT_TRUE(isRed(p.at(304, 473)));
    EXPECT_TRUE(isRed(p.at(319, 488)));
    EXPECT_FALSE(isRed(p.at(303, 480)));
    EXPECT_FALSE(isRed(p.at(320, 480)));
    // The sheet is green all round the square, so any green here would mean that pixels outside
    // the stored part were drawn.
    EXPECT_EQ(p.count(0, 0, 640, 960, [](Color c) { return closeTo(c, kGreen); }), 0);

    // Resized, the stored part keeps its place in proportion.
    img->setWidth(80);
    img->setHeight(60);
    p = frame();
    // The full frame now covers 280..360 by 450..510. Offset and size double with it: the square
    // starts at 280 + 8 and 450 + 16 and is 32 on a side.
    EXPECT_EQ(p.count(0, 0, 640, 960, isRed), 32 * 32);
    EXPECT_TRUE(isRed(p.at(288, 466)));
    EXPECT_TRUE(isRed(p.at(319, 497)));
}

TEST_F(RenderTest, TextDrawsInkInsideItsBoundsAlignedAsAsked) {
    struct Case {
        TextAlign align;
        double inkCentre;  // where the ink's middle should be, relative to the box
    };
    const Case cases[] = {{TextAlign::Left, 0.2}, {TextAlign::Center, 0.5}, {TextAlign::Right, 0.8}};
    for (const auto& c : cases) {
        root.removeChildren();
        Text* t = root.add<Text>(TextOptions{"Wide\nlines", kSystemFontBold, 40, 400, c.align});
        ASSERT_TRUE(t->hasFont());
        t->x = 320;
        t->y = 480;
        t->color = kWhite;
        const Bounds b = t->contentBounds();
        const Picture p = frame();
        // The limits start beyond opposite ends, so the first ink pixel found sets both.
        int inkMin = 640, inkMax = -1, ink = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (p.at(x, y).r < 100) continue;
                const bool inside = x >= b.xMin - 1 && x <= b.xMax + 1 && y >= b.yMin - 1 && y <= b.yMax + 1;
                EXPECT_TRUE(inside) << "ink at " << x << "," << y;
                // Ends the whole test at the first stray pixel, which would otherwise be reported
                // once for each pixel.
                if (!inside) return;
                ++ink;
                inkMin = std::min(inkMin, x);
                inkMax = std::max(inkMax, x);
            }
        }
        EXPECT_GT(ink, 300);
        // 0 is the left edge of the box and 1 the right: in a box from 120 to 520, ink from 120 to
        // 280 gives (200 - 120) / 400 = 0.2. The tolerance of 0.12 leaves room for the font's
        // widths, yet the ranges of the three alignments do not overlap.
        const double centre = ((inkMin + inkMax) / 2.0 - b.xMin) / b.width();
        EXPECT_NEAR(centre, c.inkCentre, 0.12) << static_cast<int>(c.align);
    }
}

// Exact to the last bit of red, green and blue, with alpha left out. An invalid first picture
// counts as different, so a failed load cannot pass as a match.
bool samePictures(const Picture& a, const Picture& b) {
    if (!a.valid() || a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    }
    return true;
}

TEST_F(RenderTest, PicturesAndBoxesThatMeetAtAFractionalEdgeLeaveNoGap) {
    // At half scale the two halves meet at 21.2 pixels of the picture, and the left one starts
    // at 10.6: cutting position and size to whole pixels apart would leave pixel 20 uncovered.
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("white.png"), 8, 8, kWhite));
    for (const bool asImages : {false, true}) {
        SCOPED_TRACE(asImages ? "pictures" : "boxes");
        root.removeChildren();
        // Each half is 21.2 wide, so they cover 21.2..42.4 and 42.4..63.6 of the content, which is
        // 10.6..21.2 and 21.2..31.8 in the picture.
        for (const double centre : {31.8, 53.0}) {
            DisplayObject* half = nullptr;
            if (asImages) {
                half = newImage(root, dir.file("white.png"));
                half->xScale = 21.2 / 8;
                half->yScale = 40.0 / 8;
                half->color = kRed;
            } else {
                half = rect(root, 21.2, 40, 0, 0);
            }
            half->x = centre;
            half->y = 100;
        }
        const Picture p = frame(320, 480);
        ASSERT_TRUE(p.valid());
        // Starts at 11 because pixel 10 is only partly covered. Row 50 is content y = 100, the
        // middle of both halves.
        for (int x = 11; x < 32; ++x) EXPECT_TRUE(isRed(p.at(x, 50))) << "pixel " << x;
    }
}

TEST_F(RenderTest, AFrameIsDrawnOnlyWhenSomethingShownChanged) {
    auto renderer = Renderer::createOffscreen(160, 240);
    ASSERT_NE(renderer, nullptr);
    Group* inner = root.add<Group>();
    Rect* a = rect(*inner, 40, 40, 40, 40);
    Rect* b = rect(root, 30, 30, 100, 100, kBlue);
    Text* label = root.add<Text>(TextOptions{"ab", kSystemFont, 20});
    label->x = 80;
    label->y = 200;
    ASSERT_TRUE(label->hasFont());
    EXPECT_TRUE(renderer->render(rt));
    EXPECT_FALSE(renderer->render(rt)) << "nothing changed";
    a->x = 40;  // the same value again
    EXPECT_FALSE(renderer->render(rt));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in this order on one tree and are never undone. Showing b again needs the
    // step that hid it, and every change to b has to come before its removal.
    const Change changes[] = {
        {"x", [&] { a->x = 44; }},  // one pixel of the picture: a quarter of the content's
        {"y of a parent", [&] { inner->y = 3; }},
        {"scale", [&] { b->xScale = 1.5; }},
        {"rotation", [&] { b->rotation = 30; }},
        {"alpha", [&] { a->alpha = 0.5; }},
        {"hidden", [&] { b->isVisible = false; }},
        {"shown again", [&] { b->isVisible = true; }},
        {"colour", [&] { a->color = kGreen; }},
        {"blend mode", [&] { b->blendMode = BlendMode::Add; }},
        {"anchor", [&] { b->setAnchor(0, 0); }},
        {"size", [&] { b->setWidth(20); }},
        {"order", [&] { b->toBack(); }},
        {"text of the same length", [&] { label->setText("ba"); }},
        {"a new child", [&] { rect(root, 10, 10, 10, 200, kWhite); }},
        {"a child removed", [&] { b->removeSelf(); }},
        {"a clip", [&] { inner->clip = Bounds::of(0, 0, 30, 30); }},
        {"the background", [&] { renderer->background = kWhite; }},
        {"the overlay", [&] { rect(rt.overlay(), 10, 10, 150, 10, kRed); }},
    };
    for (const auto& c : changes) {
        c.apply();
        EXPECT_TRUE(renderer->render(rt)) << c.what;
        // The second call proves that the change was taken in once and does not keep causing
        // redraws.
        EXPECT_FALSE(renderer->render(rt)) << c.what << ", then nothing";
    }
    // One picture for the very first render and one for each change. The calls that returned false
    // must not have drawn.
    EXPECT_EQ(renderer->picturesDrawn(), 1u + std::size(changes));

    // What the target shows after the skipped frames is the picture of the tree as it is now.
    ASSERT_TRUE(renderer->savePNG(dir.file("kept.png")));
    // frame() draws the same tree afresh. It is given white because one of the changes made that
    // this renderer's background.
    EXPECT_TRUE(samePictures(Picture::load(dir.file("kept.png")), frame(160, 240, kWhite)));

    renderer->invalidate();
    EXPECT_TRUE(renderer->render(rt)) << "after the target lost its pixels";
    renderer->redrawAlways = true;
    EXPECT_TRUE(renderer->render(rt));
    EXPECT_TRUE(renderer->render(rt));
}

TEST_F(RenderTest, FramesThatStartFromAKeptPictureMatchFullRedraws) {
    auto kept = Renderer::createOffscreen(200, 300);
    auto full = Renderer::createOffscreen(200, 300);
    ASSERT_TRUE(kept && full);
    // Both renderers see the same tree. This one redraws everything each time and serves as the
    // reference for the other.
    full->redrawAlways = true;
    // Four columns and three rows of rects, 50 wide but only 45 apart, so neighbours overlap. At
    // alpha 0.8 a rect that is drawn twice or left out changes the colour.
    for (int i = 0; i < 12; ++i) rect(root, 50, 40, 20 + (i % 4) * 45, 20 + (i / 4) * 50, i % 2 ? kBlue : kGreen)->alpha = 0.8;
    Text* label = root.add<Text>(TextOptions{"still", kSystemFont, 18});
    label->x = 100;
    label->y = 200;
    Rect* middle = rect(root, 30, 30, 60, 250, kWhite);
    Rect* front = rect(root, 40, 20, 10, 280, kRed);
    front->alpha = 0.6;
    // The front rect moves on every frame; the middle one now and then, and the scene behind it
    // changes once.
    for (int frame = 0; frame < 16; ++frame) {
        front->x = 10 + frame * 7;
        front->rotation = frame * 9;
        if (frame % 5 == 0) middle->y = 250 - frame;
        // Moves the rearmost rect, so whatever was kept of the scene behind the moving front is
        // out of date and has to be drawn again.
        if (frame == 9) root.child(0)->x += 3;
        EXPECT_TRUE(kept->render(rt)) << frame;
        full->render(rt);
        ASSERT_TRUE(kept->savePNG(dir.file("kept.png")) && full->savePNG(dir.file("full.png")));
        // Compared after every frame, so a stale or doubled piece is caught on the frame where it
        // first appears.
        EXPECT_TRUE(samePictures(Picture::load(dir.file("kept.png")), Picture::load(dir.file("full.png")))) << "frame " << frame;
    }
}

}  // namespace
}  // namespace sluice::platform

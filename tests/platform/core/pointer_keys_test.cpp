// What the mouse does besides pressing (buttons lit under the pointer, never through a modal
// backdrop), where a remembered window may go, and choosing among things with arrow keys.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/window_control.h"
#include "platform/display/focus_ring.h"
#include "platform/display/shapes.h"
#include "platform/input/spatial_nav.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"

namespace sluice::platform {
namespace {

// Places a 100 by 40 button by its top-left corner: at (100, 100) it covers 100..200 by 100..140,
// so (150, 120) is its middle. Returns null when the button could not be created, which callers
// must check.
PushButton* textButton(Group& parent, const std::string& id, double x, double y) {
    ButtonOptions options;
    options.id = id;
    options.label = id;
    options.width = 100;
    options.height = 40;
    PushButton* b = PushButton::create(parent, options);
    if (b) {
        b->x = x;
        b->y = y;
    }
    return b;
}

TEST(PointerHover, AButtonLightsUpUnderThePointerButNotUnderABackdropNorWhenDisabled) {
    Runtime rt{RuntimeOptions{640, 960}};
    PushButton* a = textButton(rt.stage(), "a", 100, 100);
    PushButton* b = textButton(rt.stage(), "b", 300, 100);
    ASSERT_TRUE(a && b);

    // The dispatcher remembers the lit button between calls, so the order of these hovers matters:
    // reaching b must also put out a, and leaving b must put out b.
    EXPECT_TRUE(rt.touches().hover(150, 120));
    EXPECT_TRUE(a->hovered());
    EXPECT_TRUE(rt.touches().hover(350, 120)) << "on to the next button";
    EXPECT_FALSE(a->hovered());
    EXPECT_TRUE(b->hovered());
    EXPECT_FALSE(rt.touches().hover(20, 20)) << "off every button";
    EXPECT_FALSE(b->hovered());

    b->setEnabled(false);
    EXPECT_FALSE(rt.touches().hover(350, 120)) << "a disabled button shows no hand";
    a->setHiddenTarget(true);
    EXPECT_FALSE(rt.touches().hover(150, 120)) << "a hidden target gives nothing away";
    // Made an ordinary target again, so that the next refusal can only come from the backdrop.
    a->setHiddenTarget(false);

    auto* backdrop = rt.overlay().add<Group>();
    addTouchBlocker(*backdrop, 640, 960, 0.5);
    EXPECT_FALSE(rt.touches().hover(150, 120)) << "a modal backdrop covers the button";
    EXPECT_FALSE(a->hovered());
    backdrop->removeSelf();
    // Lights a once more, so that it is removed while it is the hovered button. The dispatcher
    // then has to report null without another hover call.
    EXPECT_TRUE(rt.touches().hover(150, 120));
    a->removeSelf();
    EXPECT_EQ(rt.touches().hovered(), nullptr) << "a removed button is forgotten";
}

TEST(PointerHover, TheFocusRingNeverTakesATouchNorMovesTheButtonsCentre) {
    Runtime rt{RuntimeOptions{640, 960}};
    PushButton* a = textButton(rt.stage(), "a", 100, 100);
    ASSERT_TRUE(a);
    const Bounds before = a->contentBounds();
    a->setFocused(true);
    const Bounds after = a->contentBounds();
    // The ring may widen the bounds, but by the same amount on opposite sides, so the centre stays
    // put.
    EXPECT_DOUBLE_EQ((before.xMin + before.xMax) / 2, (after.xMin + after.xMax) / 2);
    EXPECT_DOUBLE_EQ((before.yMin + before.yMax) / 2, (after.yMin + after.yMax) / 2);
    // Just outside the box, on the ring: no button there.
    EXPECT_TRUE(rt.touches().hitObjects(97, 120, false).empty());
    // One pixel inside the left edge at x = 100, which shows that the miss at 97 is due to the
    // ring and not to a badly aimed point.
    EXPECT_FALSE(rt.touches().hitObjects(101, 120, false).empty());
}

TEST(WindowPlacementFit, ASizeIsRestoredOnlyWhereAScreenHoldsItAndThePlaceOnlyOnAScreen) {
    // Each screen gives its full area, then the usable part. The first loses 32 pixels at the top,
    // so usable y runs from 32 to 1080: a height of 1000 at y = 50 ends at 1050 and fits, at y =
    // 100 it ends at 1100 and does not. A height of 1060 is below 1080 but above the usable 1048.
    const std::vector<ScreenArea> screens{{0, 0, 1920, 1080, 0, 32, 1920, 1048}, {1920, 0, 1280, 1024, 1920, 0, 1280, 1024}};
    struct Case {
        WindowPlacement placement;
        bool size, position;
    } cases[] = {
        {{100, 50, 640, 1000, false}, true, true},
        {{100, 100, 640, 1000, false}, true, false},  // its foot beyond the screen
        {{100, 100, 640, 1060, false}, false, false},  // taller than any usable area
        {{2000, 10, 640, 1000, false}, true, true},    // on the second screen
        {{3500, 10, 640, 1000, false}, true, false},   // partly beyond it
        {{-800, 0, 640, 900, false}, true, false},     // on a screen that is gone
        {{0, 0, 0, 900, true}, false, false},
    };
    for (const Case& c : cases) {
        const PlacementFit fit = placementFit(c.placement, screens);
        EXPECT_EQ(fit.size, c.size) << c.placement.x << "," << c.placement.y << " " << c.placement.width << "x" << c.placement.height;
        EXPECT_EQ(fit.position, c.position) << c.placement.x << "," << c.placement.y;
    }
    EXPECT_FALSE(placementFit({0, 0, 640, 900, false}, {}).size) << "no screen at all";
}

TEST(SpatialNav, ArrowsFindTheNearestThingAheadAndTabReadsRowsLeftToRight) {
    // A B C
    //   D
    const std::vector<Vec2> p{{0, 0}, {100, 2}, {200, 0}, {100, 100}};
    // B is 2 off the straight line, yet it wins over C, which is level but twice as far.
    EXPECT_EQ(nearestAhead(p, 0, 1, 0), 1u);
    EXPECT_EQ(nearestAhead(p, 1, 0, 1), 3u);
    EXPECT_EQ(nearestAhead(p, 3, 0, -1), 1u) << "straight up wins over the corners";
    // Nothing lies to the right of C, and the search does not wrap round to A.
    EXPECT_EQ(nearestAhead(p, 2, 1, 0), std::nullopt);
    // B at y = 2 still counts as being in the row of A and C. Sorting by y alone would give A, C,
    // B, D.
    EXPECT_EQ(readingOrder(p), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(readingOrder({{50, 30}, {10, 0}, {0, 200}}), (std::vector<std::size_t>{1, 0, 2})) << "rows apart";
}

}  // namespace
}  // namespace sluice::platform

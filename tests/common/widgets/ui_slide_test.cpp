/*
 * Exercises the paged slider by dragging it or asking for a page, then compares the content's
 * position with the page numbers it reports. The fixture builds a view of five pages side by side
 * and records each page notification and each scroll phase. A page number changes only when a move
 * settles: at once for a move without a duration, otherwise after the runtime's clock has run
 * through the tween. Tests therefore clear the recorded pages before the step they want to
 * observe.
 */
#include "common/widgets/ui_slide.h"

#include <gtest/gtest.h>

#include "common/widgets/widget_env.h"
#include "platform/display/shapes.h"

namespace sluice {
namespace {

using platform::TouchPhase;

// The slider's callbacks append to the two vectors, which keep growing over a test until it clears
// them.
class UiSlideTest : public testing::WidgetEnv {
protected:
    // Content of 3200 over a width of 640 makes five pages, in a single row since content and view
    // are equally high. Without a pagination width the pages are spaced by the view's width. A
    // refused slider comes back null and is not put on the stage.
    std::shared_ptr<UiSlide> make(std::optional<double> paginationWidth = std::nullopt, bool debug = false) {
        SlideViewOptions o;
        o.width = 640;
        o.height = 700;
        o.scrollWidth = 5 * 640;
        o.scrollHeight = 700;
        o.paginationWidth = paginationWidth;
        o.top = 100;
        o.verticalScrollDisabled = true;
        o.debug = debug;
        o.onUIEvent = [this](const PageEvent& e) { pages.push_back({e.x, e.y}); };
        o.listener = [this](const platform::ScrollEvent& e) {
            phases.push_back(platform::touchPhaseName(e.phase));
            return true;
        };
        auto s = newSlideView(std::move(o));
        if (s) rt->stage().insert(s);
        return s;
    }
    // A drag of dx across the slider, then the release.
    void drag(double dx) {
        // The whole distance is covered by one move, and the end point may lie far off the screen:
        // a dx of -2900 ends at x -2580 and still moves the content.
        touch(TouchPhase::Began, 320, 400);
        touch(TouchPhase::Moved, 320 + dx, 400);
        touch(TouchPhase::Ended, 320 + dx, 400);
    }
    void goTo(UiSlide& s, int page) {
        // A duration of 0 settles inside the call, so its notification is already there to be
        // cleared.
        s.scrollToPage({page, 1, 0});
        pages.clear();
    }

    std::vector<std::pair<int, int>> pages;
    std::vector<std::string> phases;
};

TEST_F(UiSlideTest, ReleaseSnapsToTheNearestBoundaryInFourHundredMsThenNotifies) {
    struct Case {
        double releasedAt;
        double snapsTo;
        int page;
    };
    // Page n rests at -(n - 1) * 640. A release at -1000 is 360 from page 2 and 280 from page 3,
    // so it goes to page 3.
    const Case cases[] = {
        {-700, -640, 2},
        {-960, -640, 2},  // halfway goes to the lower page number
        {-1000, -1280, 3},
        {-300, 0, 1},
        {-2900, -2560, 5},  // dragged past the last page: back onto it, never a page 6
    };
    for (const Case& c : cases) {
        auto s = make();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->xPageCount, 5);
        drag(c.releasedAt);
        // The content follows the finger; past the last page it lags half behind.
        const double followed = c.releasedAt >= -2560 ? c.releasedAt : -2560 + (c.releasedAt + 2560) / 2;
        // For -2900 the 340 beyond the last page count half, giving -2560 - 170 = -2730.
        EXPECT_DOUBLE_EQ(s->contentPosition().x, followed);
        // The snap lasts 400 ms: at 370 it is still under way, at 440 it is over.
        rt->advance(370);
        EXPECT_TRUE(pages.empty()) << c.releasedAt << ": numbers change only when the slide settles";
        EXPECT_EQ(s->xPageNum, 1);
        rt->advance(70);
        EXPECT_DOUBLE_EQ(s->contentPosition().x, c.snapsTo) << c.releasedAt;
        EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{c.page, 1}})) << c.releasedAt;
        EXPECT_EQ(s->xPageNum, c.page);
        pages.clear();
        // Takes the slider off the stage so that the next case's touches reach only the new one.
        s->removeSelf();
    }
    // Every scroll event reaches the owner's listener too.
    EXPECT_EQ(phases.front(), "began");
    EXPECT_EQ(phases.back(), "ended");
}

TEST_F(UiSlideTest, ReleaseOnABoundarySendsNoNotification) {
    auto s = make();
    drag(-640);
    rt->advance(500);
    // The content already rests on the boundary, so there is no tween and no settle to send a
    // notification or update the number.
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(s->xPageNum, 1);  // unchanged until a settle
    EXPECT_DOUBLE_EQ(s->contentPosition().x, -640);
}

TEST_F(UiSlideTest, ScrollToPageClampsAndSettles) {
    auto s = make();
    struct Case {
        int x, y;
        int page;
    };
    // Columns are clamped to 1 to 5 and rows to the single row, so {9, 1} ends on page 5 at -2560
    // and {2, 7} on page 2, row 1. The third case asks for the page already showing and is still
    // notified.
    const Case cases[] = {{9, 1, 5}, {0, 1, 1}, {-3, 1, 1}, {3, 0, 3}, {2, 7, 2}};
    for (const Case& c : cases) {
        pages.clear();
        s->scrollToPage({c.x, c.y, 0});
        EXPECT_DOUBLE_EQ(s->contentPosition().x, -(c.page - 1) * 640.0) << c.x;
        EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{c.page, 1}})) << c.x << "," << c.y;
    }
    // With a time the move is a tween and the settle follows it.
    pages.clear();
    s->scrollToPage({4, 1, 400});
    EXPECT_TRUE(pages.empty());
    rt->advance(440);
    EXPECT_DOUBLE_EQ(s->contentPosition().x, -3 * 640.0);
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{4, 1}}));
}

TEST_F(UiSlideTest, PageDeltasStayWithinThePages) {
    auto s = make();
    for (int page = 1; page <= 5; ++page) {
        goTo(*s, page);
        EXPECT_EQ(s->canScrollPageDelta(-1, 0), page > 1) << page;
        EXPECT_EQ(s->canScrollPageDelta(1, 0), page < 5) << page;
        EXPECT_FALSE(s->canScrollPageDelta(0, 1));
    }
    // On the last page a step on scrolls nowhere and still tells the page.
    s->scrollPageDelta(1, 0, 400);
    // The loop left the slider on page 5, which the steps from here on count from.
    rt->advance(440);
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{5, 1}}));
    pages.clear();
    s->scrollPageDelta(-2, 0, 0);
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{3, 1}}));
    pages.clear();
    // Sends the current page again without moving.
    s->updatePageContent();
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(UiSlideTest, PaginationUnlikeTheWidthCountsByWidthAndPlacesByPagination) {
    auto s = make(500.0, true);
    EXPECT_EQ(s->xPageCount, 5);
    s->scrollToPage({3, 1, 0});
    // The count is 3200 / 640 = 5, but page 3 lies at -(3 - 1) * 500 = -1000.
    EXPECT_DOUBLE_EQ(s->contentPosition().x, -1000);
    EXPECT_EQ(s->xPageNum, 3);
    pages.clear();
    drag(300);  // from -1000 to -700: the nearest boundary is -500
    rt->advance(440);
    EXPECT_DOUBLE_EQ(s->contentPosition().x, -500);
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{2, 1}}));

    // Debug lines at x 1, 501, ... up to the content's width, red, 5 short of its height.
    std::vector<double> xs;
    for (const auto& c : s->content().children()) {
        if (const auto* line = dynamic_cast<const platform::Line*>(c.get())) {
            xs.push_back(line->points()[0].x);
            EXPECT_EQ(line->color, (platform::Color{255, 0, 0, 255}));
            EXPECT_DOUBLE_EQ(line->points()[1].y, 695);
        }
    }
    // Lines start at 1 and step by 500, so 3001 is the last within the width of 3200.
    EXPECT_EQ(xs, (std::vector<double>{1, 501, 1001, 1501, 2001, 2501, 3001}));
}

SlideViewOptions sized(double width, double scrollWidth) {
    SlideViewOptions o;
    o.width = width;
    o.height = 700;
    o.scrollWidth = scrollWidth;
    o.scrollHeight = 700;
    return o;
}

TEST_F(UiSlideTest, SizesThatCannotMakePagesGiveNoSlider) {
    // Zero and negative widths are refused for the view and for the pagination alike, even when
    // the other one is valid.
    for (double bad : {0.0, -640.0}) {
        EXPECT_EQ(newSlideView(sized(bad, 3200)), nullptr) << bad;
        SlideViewOptions p = sized(640, 3200);
        p.paginationWidth = bad;
        EXPECT_EQ(newSlideView(p), nullptr) << bad;
    }
    // Content narrower than the view still has its one page.
    auto s = newSlideView(sized(640, 300));
    ASSERT_TRUE(s);
    // 300 of 640 is less than a page and still counts as one, so any page asked for is clamped to
    // 1.
    EXPECT_EQ(s->xPageCount, 1);
    s->scrollToPage({4, 1, 0});
    EXPECT_EQ(s->xPageNum, 1);
}

}  // namespace
}  // namespace sluice

#pragma once
// The page slider: a scroll view whose content is a grid of equal pages. Whenever the player
// lets go it snaps to the nearest page boundary; after every settle the owner hears the
// current page, and it can move to a page, or by a number of pages, with a tween.
//
//   auto slider = newSlideView({.width = 640, .height = 700, .scrollWidth = 5 * 640, .scrollHeight = 700});
//   view.insert(slider);
//   slider->scrollToPage({.x = 3, .time = 400});

#include <functional>
#include <memory>
#include <optional>

#include "platform/widgets/scroll_view.h"

namespace sluice {

class UiSlide;

// {target, name "page", phase "changed", x, y}.
struct PageEvent {
    UiSlide* target = nullptr;
    const char* name = "page";
    const char* phase = "changed";
    int x = 1;
    int y = 1;
};

struct SlideViewOptions {
    double width = 0, height = 0;              // required: the visible size, also the page size counted
    double scrollWidth = 0, scrollHeight = 0;  // required: the scrollable content
    std::optional<double> paginationWidth{};   // distance between page boundaries; width when absent
    std::optional<double> paginationHeight{};  // height when absent
    platform::ScrollListener listener{};       // every scroll event, after the slider's own handling
    std::function<void(const PageEvent&)> onUIEvent{};
    bool debug = false;                        // red page boundary lines
    // Handed on to the scroll view.
    double left = 0, top = 0;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool isBounceEnabled = true;
    bool hideBackground = true;
    platform::Color backgroundColor{255, 255, 255, 255};
};

struct PageTarget {
    int x = 1;
    int y = 1;
    double time = 0;  // ms; 0 moves at once
};

class UiSlide : public platform::ScrollView {
public:
    static constexpr double SNAP_TIME = 400;

    UiSlide(const SlideViewOptions& options, platform::ScrollViewOptions view);

    int xPageNum = 1, yPageNum = 1;
    int xPageCount = 1, yPageCount = 1;
    double paginationWidth = 0, paginationHeight = 0;
    std::function<void(const PageEvent&)> onUIEvent;

    // Clamps to the pages there are, scrolls there over time ms, then settles.
    void scrollToPage(PageTarget target);
    void scrollPageDelta(int dx, int dy, double time);
    // True when the page dx, dy away exists.
    bool canScrollPageDelta(int dx, int dy) const;
    // Tells onUIEvent the current page.
    void updatePageContent();

private:
    bool onScroll(const platform::ScrollEvent& e);
    void scrollAndSettle(double x, double y, double time);
    void settle();

    platform::ScrollListener ownerListener_;
};

// The slider, or nullptr (and an error entry) when a size or a pagination distance is not
// above 0. The caller inserts it into its view and adds the pages to its content().
std::shared_ptr<UiSlide> newSlideView(SlideViewOptions options);

}  // namespace sluice

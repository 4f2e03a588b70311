#include "common/widgets/ui_slide.h"

#include <algorithm>
#include <cmath>

#include "common/log/log.h"
#include "platform/display/shapes.h"

namespace sluice {

using platform::TouchPhase;

namespace {

// Page counts by the visible size; at least one page, so clamping always has a range.
int pageCount(double scroll, double visible) {
    const double n = std::floor(scroll / visible);
    return n >= 1 ? static_cast<int>(std::min(n, 1e6)) : 1;
}

// The page a content offset lies on. The offset of a boundary can come out of a tween a hair
// beside it; that still counts as the boundary.
int pageAt(double offset, double pagination) { return -static_cast<int>(std::floor(offset / pagination + 1e-9)) + 1; }

// The nearest boundary to offset, halves going towards the lower page number.
double nearestBoundary(double offset, double pagination) {
    return pagination * std::floor(offset / pagination + 0.5);
}

bool onBoundary(double offset, double pagination) {
    const double q = offset / pagination;
    return std::abs(q - std::round(q)) < 1e-9;
}

}  // namespace

UiSlide::UiSlide(const SlideViewOptions& options, platform::ScrollViewOptions view)
    : platform::ScrollView(std::move(view)) {
    paginationWidth = options.paginationWidth.value_or(options.width);
    paginationHeight = options.paginationHeight.value_or(options.height);
    xPageCount = pageCount(options.scrollWidth, options.width);
    yPageCount = pageCount(options.scrollHeight, options.height);
    onUIEvent = options.onUIEvent;
    ownerListener_ = options.listener;
    x = options.left;
    y = options.top;
    // The content stops where the finger leaves it: no coasting past a page.
    setFriction(0);
    setListener([this](const platform::ScrollEvent& e) { return onScroll(e); });

    if (options.debug) {
        for (double lx = 1; lx <= options.scrollWidth; lx += paginationWidth) {
            auto* line = content().add<platform::Line>(
                std::vector<platform::Vec2>{{lx, 0}, {lx, options.scrollHeight - 5}});
            line->color = platform::Color{255, 0, 0, 255};
        }
    }
}

bool UiSlide::onScroll(const platform::ScrollEvent& e) {
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
        const platform::Vec2 at = contentPosition();
        const bool offX = !onBoundary(at.x, paginationWidth);
        const bool offY = !onBoundary(at.y, paginationHeight);
        if (offX || offY) {
            double tx = offX ? nearestBoundary(at.x, paginationWidth) : at.x;
            double ty = offY ? nearestBoundary(at.y, paginationHeight) : at.y;
            // A release dragged past the last page snaps back onto it, not onto a page that
            // does not exist.
            tx = std::clamp(tx, -(xPageCount - 1) * paginationWidth, 0.0);
            ty = std::clamp(ty, -(yPageCount - 1) * paginationHeight, 0.0);
            scrollAndSettle(tx, ty, SNAP_TIME);
        }
    }
    if (auto listener = ownerListener_) return listener(e);
    return false;
}

void UiSlide::scrollToPage(PageTarget target) {
    const int px = std::clamp(target.x, 1, xPageCount);
    const int py = std::clamp(target.y, 1, yPageCount);
    const double time = std::isfinite(target.time) ? std::max(0.0, target.time) : 0.0;
    scrollAndSettle(-(px - 1) * paginationWidth, -(py - 1) * paginationHeight, time);
}

void UiSlide::scrollPageDelta(int dx, int dy, double time) {
    scrollToPage({xPageNum + dx, yPageNum + dy, time});
}

bool UiSlide::canScrollPageDelta(int dx, int dy) const {
    const int px = xPageNum + dx, py = yPageNum + dy;
    return px >= 1 && px <= xPageCount && py >= 1 && py <= yPageCount;
}

void UiSlide::updatePageContent() {
    if (auto handler = onUIEvent) handler(PageEvent{this, "page", "changed", xPageNum, yPageNum});
}

void UiSlide::scrollAndSettle(double tx, double ty, double time) {
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    scrollToPosition(tx, ty, time, [self, tx, ty] {
        auto keep = self.lock();
        if (!keep || keep->removed()) return;
        auto* slider = static_cast<UiSlide*>(keep.get());
        // Land exactly on the boundary whatever the tween's arithmetic left.
        slider->content().x = tx;
        slider->content().y = ty;
        slider->settle();
    });
}

void UiSlide::settle() {
    const platform::Vec2 at = contentPosition();
    xPageNum = pageAt(at.x, paginationWidth);
    yPageNum = pageAt(at.y, paginationHeight);
    updatePageContent();
}

std::shared_ptr<UiSlide> newSlideView(SlideViewOptions options) {
    const double pw = options.paginationWidth.value_or(options.width);
    const double ph = options.paginationHeight.value_or(options.height);
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!positive(options.width) || !positive(options.height) || !positive(options.scrollWidth) ||
        !positive(options.scrollHeight) || !positive(pw) || !positive(ph)) {
        log.error("ui_slide.newSlideView: sizes and pagination distances must be above 0");
        return nullptr;
    }
    platform::ScrollViewOptions view;
    view.width = options.width;
    view.height = options.height;
    view.scrollWidth = options.scrollWidth;
    view.scrollHeight = options.scrollHeight;
    view.horizontalScrollDisabled = options.horizontalScrollDisabled;
    view.verticalScrollDisabled = options.verticalScrollDisabled;
    view.isBounceEnabled = options.isBounceEnabled;
    view.hideBackground = options.hideBackground;
    view.backgroundColor = options.backgroundColor;
    return std::make_shared<UiSlide>(options, std::move(view));
}

}  // namespace sluice

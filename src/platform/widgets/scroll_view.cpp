/*
 * Turns touches into movement of a content group behind a fixed clip. A drag places the content
 * from where the finger and content started, and the last move leaves a velocity behind. Release
 * hands over to a frame step that coasts with friction or, if the content lies past an end, starts
 * a tween back. Touch, coasting and tween write the same content position, so a new drag or scroll
 * first stops the other two.
 */
#include "platform/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/display/shapes.h"
#include "platform/widgets/push_button.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {
constexpr double kBounceMs = 300;
}

ScrollView::ScrollView(ScrollViewOptions options) : options_(std::move(options)) {
    if (options_.scrollWidth <= 0) options_.scrollWidth = options_.width;
    if (options_.scrollHeight <= 0) options_.scrollHeight = options_.height;
    clip = Bounds::of(0, 0, options_.width, options_.height);
    // The background catches touches between content objects, shown or not.
    auto bg = std::make_shared<Rect>(options_.width, options_.height);
    bg->x = options_.width / 2;
    bg->y = options_.height / 2;
    bg->color = options_.backgroundColor;
    bg->isVisible = !options_.hideBackground;
    bg->isHitTestable = true;
    background_ = bg.get();
    insert(bg);
    content_ = std::make_shared<Group>();
    insert(content_);
    addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

ScrollView::~ScrollView() {
    if (Runtime* rt = Runtime::current()) {
        if (frameListener_) rt->removeFrameListener(frameListener_);
        rt->tweens().cancel(scrollTween_);
    }
}

// Unlike the constructor, a size of 0 stays 0 here; minX() and minY() then still give 0, so the
// content has no room to scroll.
void ScrollView::setScrollWidth(double w) { options_.scrollWidth = std::max(w, 0.0); }
void ScrollView::setScrollHeight(double h) { options_.scrollHeight = std::max(h, 0.0); }

// Lowest content offset: a width of 320 over a scrollWidth of 800 gives -480, while content
// narrower than the view gives 0, never a positive bound. This keeps lo <= 0, which the std::clamp
// calls in step() require.
double ScrollView::minX() const { return std::min(0.0, options_.width - options_.scrollWidth); }
double ScrollView::minY() const { return std::min(0.0, options_.height - options_.scrollHeight); }

void ScrollView::notify(TouchPhase phase, const TouchEvent& e, bool limit) {
    if (!options_.listener) return;
    // Called through a copy, so a listener that calls setListener() does not destroy the function
    // while it runs. Its bool result is ignored.
    auto listener = options_.listener;
    listener(ScrollEvent{phase, this, e.x, e.y, e.xStart, e.yStart, limit});
}

void ScrollView::setCoasting(bool coasting) {
    coasting_ = coasting;
    Runtime* rt = Runtime::current();
    if (!rt) return;
    // Registered on the first coast, not in the constructor, where weak_from_this() would still be
    // empty. Later calls only switch its wish for frames on or off.
    if (coasting && !frameListener_) {
        frameListener_ = rt->addFrameListener([this](const FrameEvent&) { step(); }, weak_from_this());
    } else if (frameListener_) {
        rt->setWantsFrames(frameListener_, coasting);
    }
}

void ScrollView::stopMotion() {
    setCoasting(false);
    velX_ = velY_ = 0;
    if (Runtime* rt = Runtime::current()) {
        rt->tweens().cancel(scrollTween_);
        scrollTween_ = 0;
    }
}

// The target is not clamped to the scroll range. With no time or no runtime, onComplete runs
// before this call returns.
void ScrollView::scrollToPosition(double x, double y, double timeMs, std::function<void()> onComplete) {
    stopMotion();
    Runtime* rt = Runtime::current();
    if (timeMs <= 0 || !rt) {
        content_->x = x;
        content_->y = y;
        if (onComplete) onComplete();
        return;
    }
    TweenParams p;
    p.time = timeMs;
    p.easing = easing::outQuad;
    p.values = {{TweenProperty::X, x}, {TweenProperty::Y, y}};
    p.onComplete = [done = std::move(onComplete)](DisplayObject&) {
        if (done) done();
    };
    scrollTween_ = rt->tweens().to(content_.get(), std::move(p), rt->now());
}

void ScrollView::takeFocus(const TouchEvent& event) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    // Read before setFocus() replaces it, or the old holder could not be told.
    DisplayObject* previous = rt->touches().focus(event.id);
    rt->touches().setFocus(this, event.id);
    if (previous && previous != this) {
        // The object that held the touch gives it up.
        TouchEvent cancel = event;
        cancel.phase = TouchPhase::Cancelled;
        cancel.target = previous;
        auto keep = previous->shared_from_this();
        previous->dispatchTouch(cancel);
    }
    stopMotion();
    dragging_ = true;
    // Measured from the press, so a finger that went from y 100 to 130 before the takeover moves
    // the content by 30 at once. The last position is the current one, so this first move adds no
    // velocity.
    touchX_ = event.xStart;
    touchY_ = event.yStart;
    startX_ = content_->x;
    startY_ = content_->y;
    lastX_ = event.x;
    lastY_ = event.y;
    TouchEvent moved = event;
    moved.phase = TouchPhase::Moved;
    onTouch(moved);
}

void ScrollView::takeFocus(const ButtonEvent& event) {
    takeFocus(TouchEvent{event.phase, event.x, event.y, event.xStart, event.yStart, event.touchId, event.target});
}

bool ScrollView::onTouch(const TouchEvent& e) {
    Runtime* rt = Runtime::current();
    switch (e.phase) {
        case TouchPhase::Began:
            stopMotion();
            dragging_ = true;
            touchX_ = e.x;
            touchY_ = e.y;
            lastX_ = e.x;
            lastY_ = e.y;
            startX_ = content_->x;
            startY_ = content_->y;
            if (rt) rt->touches().setFocus(this, e.id);
            notify(TouchPhase::Began, e, false);
            return true;
        case TouchPhase::Moved: {
            if (!dragging_) return false;
            bool limit = false;
            // Offsets come from the start of the drag, so halving past an end does not build up.
            // With lo = -520, a raw -560 becomes -540 with bounce and -520 without; both report
            // the limit. A locked axis keeps its start and reports none.
            auto follow = [&](double start, double delta, double lo, bool locked) {
                if (locked) return start;
                double v = start + delta;
                if (v > 0 || v < lo) {
                    limit = true;
                    const double edge = v > 0 ? 0 : lo;
                    // Past an end the content lags behind the finger, or stops without bounce.
                    v = options_.isBounceEnabled ? edge + (v - edge) / 2 : edge;
                }
                return v;
            };
            content_->x = follow(startX_, e.x - touchX_, minX(), options_.horizontalScrollDisabled);
            content_->y = follow(startY_, e.y - touchY_, minY(), options_.verticalScrollDisabled);
            velX_ = e.x - lastX_;
            velY_ = e.y - lastY_;
            lastX_ = e.x;
            lastY_ = e.y;
            notify(TouchPhase::Moved, e, limit);
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!dragging_) return false;
            dragging_ = false;
            // Moves record velocity on locked axes too; left in place, it would make them coast.
            if (options_.horizontalScrollDisabled) velX_ = 0;
            if (options_.verticalScrollDisabled) velY_ = 0;
            if (options_.friction <= 0) velX_ = velY_ = 0;
            // Needed even at zero velocity, since step() is what notices content released past an
            // end.
            setCoasting(true);
            notify(e.phase, e, false);
            return true;
        }
    }
    return false;
}

void ScrollView::step() {
    if (!coasting_ || dragging_) return;
    const double lx = minX(), ly = minY();
    const bool outX = content_->x > 0 || content_->x < lx;
    const bool outY = content_->y > 0 || content_->y < ly;
    if (outX || outY) {
        // Spring back to the nearest end.
        setCoasting(false);
        velX_ = velY_ = 0;
        // An axis within its range keeps its place: (25, -100) goes to (0, -100) when ly is below
        // -100.
        scrollToPosition(std::clamp(content_->x, lx, 0.0), std::clamp(content_->y, ly, 0.0), kBounceMs);
        return;
    }
    content_->x = std::clamp(content_->x + velX_, lx, 0.0);
    content_->y = std::clamp(content_->y + velY_, ly, 0.0);
    // Velocity is in units per frame: at friction 0.972, 10 becomes 9.72 and falls under the 0.1
    // cutoff after 163 frames.
    velX_ *= options_.friction;
    velY_ *= options_.friction;
    if (std::abs(velX_) < 0.1 && std::abs(velY_) < 0.1) setCoasting(false);
}

}  // namespace sluice::platform

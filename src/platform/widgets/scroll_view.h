#pragma once
// A scroll view: a clipped window of visible size onto content of a scrollable size, dragged
// by the finger, with optional axis locks, bounce at the ends and coasting with friction.
// Its local origin is the top-left corner of the visible box.

#include <functional>

#include "platform/display/group.h"
#include "platform/tween/tween.h"

namespace sluice::platform {

class Rect;
class ScrollView;

struct ScrollEvent {
    TouchPhase phase = TouchPhase::Began;  // the touch phase that caused the event
    ScrollView* target = nullptr;
    double x = 0, y = 0, xStart = 0, yStart = 0;
    bool limitReached = false;  // content was held at an end of its range
};
using ScrollListener = std::function<bool(const ScrollEvent&)>;

struct ScrollViewOptions {
    double width = 320, height = 480;        // visible size
    double scrollWidth = 0, scrollHeight = 0;  // 0: the visible size
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool isBounceEnabled = true;
    double friction = 0.972;  // velocity kept per frame after release; 0 stops at once
    bool hideBackground = true;
    Color backgroundColor{255, 255, 255, 255};
    ScrollListener listener;
};

class ScrollView : public Group {
public:
    explicit ScrollView(ScrollViewOptions options);
    ~ScrollView() override;
    const char* typeName() const override { return "scrollview"; }

    // Where content goes; its origin is at the content position.
    Group& content() { return *content_; }
    double viewWidth() const { return options_.width; }
    double viewHeight() const { return options_.height; }
    void setScrollWidth(double w);
    void setScrollHeight(double h);
    double scrollWidth() const { return options_.scrollWidth; }
    double scrollHeight() const { return options_.scrollHeight; }
    void setFriction(double f) { options_.friction = f; }
    void setListener(ScrollListener l) { options_.listener = std::move(l); }

    // Content offset: (0, 0) shows the top-left of the content; scrolling on makes it negative.
    Vec2 contentPosition() const { return {content_->x, content_->y}; }
    // Moves the content to (x, y) over time ms (at once for 0), then calls onComplete.
    void scrollToPosition(double x, double y, double timeMs, std::function<void()> onComplete = {});
    // Takes over a touch that began on an object inside (a button): later phases come here and
    // the object gets a cancelled phase.
    void takeFocus(const TouchEvent& event);
    // The same for a press that a button inside reports.
    void takeFocus(const struct ButtonEvent& event);
    bool dragging() const { return dragging_; }

private:
    bool onTouch(const TouchEvent& e);
    void step();
    double minX() const;
    double minY() const;
    void notify(TouchPhase phase, const TouchEvent& e, bool limit);
    void stopMotion();
    // Coasting is the only time the view wants frames of its own.
    void setCoasting(bool coasting);

    ScrollViewOptions options_;
    std::shared_ptr<Group> content_;
    Rect* background_ = nullptr;
    bool dragging_ = false;
    double touchX_ = 0, touchY_ = 0, startX_ = 0, startY_ = 0;
    double lastX_ = 0, lastY_ = 0, velX_ = 0, velY_ = 0;
    bool coasting_ = false;
    uint64_t frameListener_ = 0;
    TweenId scrollTween_ = 0;
};

}  // namespace sluice::platform

#pragma once
// The display tree: every visible thing is a DisplayObject inside a Group. A parent owns its
// children (shared ownership exists only so that a call in progress can keep its object alive);
// everything else refers to objects weakly and checks removed() before touching them.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

namespace sluice::platform {

class Group;
class RenderContext;
class DisplayObject;

enum class BlendMode { Normal, Add, Multiply, Screen };
// "normal", "add", "multiply", "screen"; unknown names give Normal.
BlendMode blendModeFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase phase);

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // content coordinates
    double xStart = 0, yStart = 0;  // where the touch began
    int id = 0;                     // which finger
    DisplayObject* target = nullptr;
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

// A listener answers true to stop the event from reaching objects below.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Transform: the anchor point (a point in local coordinates) is placed at (x, y) of the
    // parent; scales and rotation (degrees, clockwise) act about it.
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double alpha = 1;
    bool isVisible = true;
    // Invisible or fully transparent objects take touches only when this is set.
    bool isHitTestable = false;
    BlendMode blendMode = BlendMode::Normal;
    // Fill colour of shapes, tint of images, colour of text.
    Color color{255, 255, 255, 255};
    std::string id;
    // Whatever a higher layer hangs on the object (the layout loader's fields); it lives and
    // dies with the object.
    std::any userData;

    virtual const char* typeName() const = 0;
    // The object's own box in local coordinates (before its transform).
    virtual Bounds localBounds() const = 0;
    // True when the local point lies on the object.
    virtual bool hitLocal(double lx, double ly) const { return localBounds().contains(lx, ly); }
    // Draws the object (not its children); world maps local coordinates to device pixels.
    virtual void draw(RenderContext&, const Affine& /*world*/, double /*alpha*/) const {}
    // The text shown, for objects that show one.
    virtual std::optional<std::string> displayText() const { return std::nullopt; }
    virtual Group* asGroup() { return nullptr; }
    virtual const Group* asGroup() const { return nullptr; }

    // Whether hit testing sees the object at all: shown and not fully transparent, or marked
    // hit-testable.
    bool takesHits() const { return isHitTestable || (isVisible && alpha > 0); }

    // Display size; shapes and images can be resized, others report their bounds.
    virtual double width() const { return localBounds().width(); }
    virtual double height() const { return localBounds().height(); }
    virtual void setWidth(double) {}
    virtual void setHeight(double) {}

    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(double lx, double ly) { anchor_ = {lx, ly}; }
    // Anchor as fractions of the current local box: (0, 0) top-left, (0.5, 0.5) centre.
    void setAnchor(double fx, double fy);

    Affine localTransform() const;    // parent <- local
    Affine contentTransform() const;  // content <- local, through every parent
    Bounds contentBounds() const;
    double contentWidth() const { return contentBounds().width(); }
    double contentHeight() const { return contentBounds().height(); }
    Vec2 localToContent(double lx, double ly) const { return contentTransform().apply(lx, ly); }
    // False when a scale of 0 makes the point unmappable.
    bool contentToLocal(double cx, double cy, Vec2& out) const;

    Group* parent() const { return parent_; }
    // Takes the object and its subtree out of the tree; they are released once nothing is
    // using them any more (a call in progress keeps them alive until it returns).
    void removeSelf();
    bool removed() const { return removed_; }
    // Visible on screen: this and every parent visible, and attached to a root.
    bool effectivelyVisible() const;
    void toFront();
    void toBack();

    void addTouchListener(TouchListener listener) { touchListeners_.push_back(std::move(listener)); }
    void addTapListener(TapListener listener) { tapListeners_.push_back(std::move(listener)); }
    void clearListeners() {
        touchListeners_.clear();
        tapListeners_.clear();
    }
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    bool hasTapListeners() const { return !tapListeners_.empty(); }
    // Runs the listeners in the order they were added until one answers true.
    bool dispatchTouch(const TouchEvent& event);
    bool dispatchTap(const TapEvent& event);

protected:
    friend class Group;
    void markRemoved();

private:
    Group* parent_ = nullptr;
    bool removed_ = false;
    Vec2 anchor_{};
    std::vector<TouchListener> touchListeners_;
    std::vector<TapListener> tapListeners_;
};

using DisplayRef = std::weak_ptr<DisplayObject>;

// A weak reference that also reports removed objects as gone.
template <class T>
T* alive(const std::weak_ptr<T>& ref) {
    auto p = ref.lock();
    return (p && !p->removed()) ? p.get() : nullptr;
}

}  // namespace sluice::platform

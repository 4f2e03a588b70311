#pragma once
// Delivers touches to display objects: hit testing from the top, propagation until a listener
// answers true, touch focus, and taps; and what only a mouse does: the pointer passing over
// buttons, and the wheel.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Runtime;
class Pressable;

class TouchDispatcher {
public:
    explicit TouchDispatcher(Runtime& runtime) : runtime_(runtime) {}

    // A touch phase at content coordinates; id tells fingers apart.
    void touch(TouchPhase phase, double x, double y, int id = 0);

    // Later phases of touch id go to this object alone; nullptr gives the touch back.
    void setFocus(DisplayObject* object, int id = 0);
    DisplayObject* focus(int id = 0) const;

    // A tap at the centre of the object's bounds, through the same path as a finger.
    void pressCentre(const DisplayObject& object);

    // The objects with touch (or tap) listeners under a point, topmost first.
    std::vector<std::shared_ptr<DisplayObject>> hitObjects(double x, double y, bool taps) const;

    // The pointer over a point with no button down: the pressable that a press there would
    // reach lights up (and the one lit before goes out). True when there is one.
    bool hover(double x, double y);
    // The pointer left the window.
    void hoverEnded();
    // The pressable under the pointer now; nullptr when none (or it has gone).
    Pressable* hovered() const;

    // A turn of the mouse wheel over a point, in notches: dy > 0 away from the player, dx > 0 to
    // the right. Listeners run newest first until one answers true; false when none did.
    using WheelListener = std::function<bool(double x, double y, double dx, double dy)>;
    uint64_t addWheelListener(WheelListener listener);
    void removeWheelListener(uint64_t id);
    bool wheel(double x, double y, double dx, double dy);

    // A release within this distance (content units) and time of its start is also a tap.
    static constexpr double kTapSlop = 12;
    static constexpr double kTapMs = 500;

private:
    struct Active {
        double xStart = 0, yStart = 0;
        double startTime = 0;
        bool moved = false;
        bool orphaned = false;  // its focused object went away: the rest of it goes nowhere
    };
    bool deliver(const std::shared_ptr<DisplayObject>& obj, const TouchEvent& event);

    Runtime& runtime_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    std::map<int, Active> active_;
    std::weak_ptr<DisplayObject> hovered_;
    std::map<uint64_t, WheelListener> wheelListeners_;
    uint64_t nextWheelListener_ = 1;
};

}  // namespace sluice::platform

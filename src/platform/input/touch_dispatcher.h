#pragma once
// Delivers touches to display objects: hit testing from the top, propagation until a listener
// answers true, touch focus, and taps.

#include <map>
#include <memory>
#include <vector>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Runtime;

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
};

}  // namespace sluice::platform

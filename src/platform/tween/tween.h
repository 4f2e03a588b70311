#pragma once
// Tweens of named display properties from their values at the tween's start to target values.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/tween/easing.h"

namespace sluice::platform {

enum class TweenProperty { X, Y, Alpha, XScale, YScale, Rotation, Width, Height };
// "x", "y", "alpha", "xScale", "yScale", "rotation", "width", "height"; false otherwise.
bool tweenPropertyFromName(const std::string& name, TweenProperty& out);
double getProperty(const DisplayObject& obj, TweenProperty p);
void setProperty(DisplayObject& obj, TweenProperty p, double value);

using TweenId = uint64_t;

struct TweenParams {
    double time = 500;   // ms
    double delay = 0;    // ms before the tween starts (and takes its start values)
    Easing easing = easing::linear;
    bool delta = false;  // values are offsets from the start values
    std::vector<std::pair<TweenProperty, double>> values;
    std::function<void(DisplayObject&)> onStart;
    std::function<void(DisplayObject&)> onComplete;
};

class TweenManager {
public:
    // Starts at the current clock time; returns 0 for a missing or removed target.
    TweenId to(DisplayObject* target, TweenParams params, double now);
    // Stops one tween; its properties keep the values reached. Unknown ids are ignored.
    void cancel(TweenId id);
    // Stops every tween of the object.
    void cancelAll(const DisplayObject* target);
    bool running(TweenId id) const { return tweens_.count(id) != 0; }
    size_t count() const { return tweens_.size(); }

    // Moves every tween to clock time now; completions run after the final values are set.
    void update(double now);
    // True when update(now) would change or call anything: a tween that animates values, one
    // whose delay or time ends by now, one whose target went.
    bool hasWorkAt(double now) const;
    // The earliest clock time at which a tween that waits (in its delay, or a step with nothing
    // to animate) has work; infinity when none waits.
    double nextWorkTime() const;

private:
    struct Running;
    static bool starts(const Running& r, double now) { return now + 1e-6 >= r.begin; }
    static bool ends(const Running& r, double now) { return r.params.time <= 0 || now - r.begin + 1e-6 >= r.params.time; }

    struct Running {
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* raw = nullptr;
        TweenParams params;
        double begin = 0;  // when the delay ends
        bool started = false;
        std::vector<double> from;
    };
    std::map<TweenId, Running> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace sluice::platform

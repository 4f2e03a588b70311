#pragma once
// Transition sequences: tween steps run one after another on one object, a step of time 0
// applied at once, with a completion callback, an optional endless loop, and cancel.

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/tween/tween.h"

namespace sluice {

struct TransitionStep {
    double time = 0;  // ms; 0 applies the values at once
    std::vector<std::pair<platform::TweenProperty, double>> values;
    platform::Easing transition = nullptr;  // the tween's default (linear) when absent
    double delay = 0;
    bool delta = false;
    std::function<void()> onStart;
    // Works on this object instead of the sequence's (held weakly).
    std::weak_ptr<platform::DisplayObject> target;
};

// A step from its time and values, every other field at its default.
inline TransitionStep sequenceStep(double time,
                                   std::initializer_list<std::pair<platform::TweenProperty, double>> values = {}) {
    TransitionStep step;
    step.time = time;
    step.values = values;
    return step;
}

// Returned by `to`; `tween` is the tween of the step now running, 0 while none runs.
struct TransitionHandle {
    platform::TweenId tween = 0;
    bool ended = false;

private:
    friend class TransitionSP;
    std::weak_ptr<platform::DisplayObject> object;
    std::vector<TransitionStep> steps;
    std::function<void()> onComplete;
    bool loop = false;
    bool cancelled = false;
};
using TransitionHandlePtr = std::shared_ptr<TransitionHandle>;

class TransitionSP {
public:
    // Starts the steps on obj. A sequence of only time-0 steps that does not loop has ended (and
    // called onComplete) before this returns. A looping sequence never calls onComplete.
    TransitionHandlePtr to(platform::DisplayObject* obj, std::vector<TransitionStep> steps,
                           std::function<void()> onComplete = {}, bool loop = false);
    // Stops the sequence where it is: no further step runs and onComplete is not called. A null
    // handle, or one with nothing running, is ignored.
    void cancel(const TransitionHandlePtr& handle);

private:
    void run(const TransitionHandlePtr& handle, size_t index);
};

inline TransitionSP transitionSP;

}  // namespace sluice

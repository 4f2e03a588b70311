/*
 * Plays a list of steps by applying untimed ones in a loop and handing each timed one to the
 * runtime's tweens. Control leaves when a tween starts and comes back through that tween's
 * completion, which resumes at the next index. The shared handle carries the steps, the running
 * tween's id and the flags that stop or finish the sequence.
 */
#include "common/transition/transition_sp.h"

#include "platform/runtime/runtime.h"

namespace sluice {

using platform::DisplayObject;
using platform::Runtime;

TransitionHandlePtr TransitionSP::to(DisplayObject* obj, std::vector<TransitionStep> steps,
                                     std::function<void()> onComplete, bool loop) {
    auto handle = std::make_shared<TransitionHandle>();
    // A null or removed object leaves the weak pointer empty: untimed steps without a target of
    // their own are then passed over, and a timed one ends the sequence.
    if (obj && !obj->removed()) handle->object = obj->weak_from_this();
    handle->steps = std::move(steps);
    handle->onComplete = std::move(onComplete);
    handle->loop = loop;
    run(handle, 0);
    return handle;
}

void TransitionSP::cancel(const TransitionHandlePtr& handle) {
    if (!handle || handle->ended) return;
    if (Runtime* rt = Runtime::current(); rt && handle->tween) rt->tweens().cancel(handle->tween);
    handle->tween = 0;
    // This flag stops the loop in run, also when the cancel comes from inside a step. `ended`
    // stays false, as it marks only a sequence that ran out.
    handle->cancelled = true;
}

void TransitionSP::run(const TransitionHandlePtr& handle, size_t index) {
    // A looping list needs a step that takes time, or it would spin for ever.
    bool timed = false;
    for (const auto& s : handle->steps) timed = timed || s.time > 0;
    while (!handle->cancelled) {
        if (index >= handle->steps.size()) {
            if (handle->loop && timed) {
                index = 0;
                continue;
            }
            handle->tween = 0;
            // Set before the callback runs, so a cancel made from inside the callback returns at
            // once.
            handle->ended = true;
            if (!handle->loop && handle->onComplete) {
                auto done = std::move(handle->onComplete);
                done();
            }
            return;
        }
        const TransitionStep& step = handle->steps[index];
        // A target that was never set counts as expired, so such a step works on the sequence's
        // object.
        DisplayObject* target = platform::alive(step.target.expired() ? handle->object : step.target);
        if (step.time <= 0) {
            if (target) {
                for (const auto& [prop, value] : step.values) platform::setProperty(*target, prop, value);
            }
            handle->tween = 0;
            ++index;
            continue;
        }
        Runtime* rt = Runtime::current();
        if (!rt || !target) {
            // Nothing to animate any more: the sequence ends without its callback.
            handle->tween = 0;
            handle->ended = true;
            return;
        }
        platform::TweenParams p;
        p.time = step.time;
        p.delay = step.delay;
        p.delta = step.delta;
        p.values = step.values;
        if (step.transition) p.easing = step.transition;
        if (step.onStart) {
            p.onStart = [fn = step.onStart](DisplayObject&) { fn(); };
        }
        // The tween keeps the sequence alive, so callers need not hold the handle.
        p.onComplete = [this, handle, next = index + 1](DisplayObject&) {
            if (!handle->cancelled) run(handle, next);
        };
        handle->tween = rt->tweens().to(target, std::move(p), rt->now());
        return;
    }
}

}  // namespace sluice

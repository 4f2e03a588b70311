/*
 * Runs timed changes of display properties. A tween enters the map when it is requested, waits out
 * its delay, reads its start values on its first active update, and is then set from those values
 * on each update until its time ends. Callbacks run in the middle of an update and may change the
 * map, so entries are looked up again after them. The manager holds targets weakly and drops a
 * tween whose target is gone.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <limits>

namespace sluice::platform {

// Leaves out untouched when the name is unknown, so callers must check the result.
bool tweenPropertyFromName(const std::string& name, TweenProperty& out) {
    static const std::pair<const char*, TweenProperty> table[] = {
        {"x", TweenProperty::X},           {"y", TweenProperty::Y},
        {"alpha", TweenProperty::Alpha},   {"xScale", TweenProperty::XScale},
        {"yScale", TweenProperty::YScale}, {"rotation", TweenProperty::Rotation},
        {"width", TweenProperty::Width},   {"height", TweenProperty::Height},
    };
    for (const auto& [n, p] : table) {
        if (name == n) {
            out = p;
            return true;
        }
    }
    return false;
}

double getProperty(const DisplayObject& o, TweenProperty p) {
    switch (p) {
        case TweenProperty::X: return o.x;
        case TweenProperty::Y: return o.y;
        case TweenProperty::Alpha: return o.alpha;
        case TweenProperty::XScale: return o.xScale;
        case TweenProperty::YScale: return o.yScale;
        case TweenProperty::Rotation: return o.rotation;
        case TweenProperty::Width: return o.width();
        // Height leaves the switch for the final return, which gives every path a value.
        case TweenProperty::Height: break;
    }
    return o.height();
}

void setProperty(DisplayObject& o, TweenProperty p, double v) {
    switch (p) {
        case TweenProperty::X: o.x = v; break;
        case TweenProperty::Y: o.y = v; break;
        // The back curves overshoot, so a fade can ask for an alpha below 0 or above 1.
        case TweenProperty::Alpha: o.alpha = std::clamp(v, 0.0, 1.0); break;
        case TweenProperty::XScale: o.xScale = v; break;
        case TweenProperty::YScale: o.yScale = v; break;
        case TweenProperty::Rotation: o.rotation = v; break;
        case TweenProperty::Width: o.setWidth(v); break;
        case TweenProperty::Height: o.setHeight(v); break;
    }
}

// Ids count up from 1, so the 0 returned for a refused target never names a tween.
TweenId TweenManager::to(DisplayObject* target, TweenParams params, double now) {
    if (!target || target->removed()) return 0;
    // An unknown curve name gives no easing; run such a tween straight rather than crash later.
    if (!params.easing) params.easing = easing::linear;
    const TweenId id = nextId_++;
    Running r;
    r.target = target->weak_from_this();
    // Kept only for comparing addresses in cancelAll; access to the object goes through the weak
    // pointer.
    r.raw = target;
    // A negative delay counts as none. This must read params before they are moved below.
    r.begin = now + std::max(0.0, params.delay);
    r.params = std::move(params);
    tweens_.emplace(id, std::move(r));
    return id;
}

void TweenManager::cancel(TweenId id) { tweens_.erase(id); }

void TweenManager::cancelAll(const DisplayObject* target) {
    std::erase_if(tweens_, [target](const auto& kv) { return kv.second.raw == target; });
}

void TweenManager::update(double now) {
    // Callbacks may start or cancel tweens, so walk a snapshot of the ids.
    std::vector<TweenId> ids;
    ids.reserve(tweens_.size());
    // Tweens added by a callback are not in this list and first run in the next update.
    for (const auto& kv : tweens_) ids.push_back(kv.first);
    for (TweenId id : ids) {
        auto it = tweens_.find(id);
        // A callback earlier in this pass may have cancelled this one.
        if (it == tweens_.end()) continue;
        Running& r = it->second;
        auto target = r.target.lock();
        if (!target || target->removed()) {
            // The object went away: stop without touching it.
            tweens_.erase(it);
            continue;
        }
        if (!starts(r, now)) continue;
        if (!r.started) {
            r.started = true;
            r.from.clear();
            // Read after the delay, so the tween continues from wherever earlier changes left the
            // object.
            for (const auto& [prop, value] : r.params.values) r.from.push_back(getProperty(*target, prop));
            if (r.params.onStart) {
                // A copy, because the callback may cancel its own tween and so destroy the stored
                // function while it runs.
                auto onStart = r.params.onStart;
                onStart(*target);
                it = tweens_.find(id);
                // If the callback removed the target, the entry stays until the next update erases
                // it.
                if (it == tweens_.end() || target->removed()) continue;
            }
        }
        Running& run = it->second;
        // Frame times are sums of thirtieths of a second; a hair of slack keeps a tween that ends
        // on a frame from finishing one frame late through rounding.
        const double elapsed = now - run.begin + 1e-6;
        // A time of zero or less counts as ended, which also keeps it out of the division.
        const double p = ends(run, now) ? 1.0 : elapsed / run.params.time;
        const double e = p >= 1.0 ? 1.0 : run.params.easing(p);
        for (size_t i = 0; i < run.params.values.size(); ++i) {
            const auto& [prop, value] = run.params.values[i];
            const double end = run.params.delta ? run.from[i] + value : value;
            // With a start of 100, a delta of 50 and outQuad at half time, e is 0.75 and the
            // property becomes 137.5.
            setProperty(*target, prop, run.from[i] + (end - run.from[i]) * e);
        }
        if (p >= 1.0) {
            auto onComplete = std::move(run.params.onComplete);
            // Erased before the callback, which then sees this tween as no longer running and can
            // start or cancel others freely.
            tweens_.erase(it);
            if (onComplete) onComplete(*target);
        }
    }
}

bool TweenManager::hasWorkAt(double now) const {
    for (const auto& [id, r] : tweens_) {
        const auto target = r.target.lock();
        // A lost target counts as work, since update has to run to erase the entry.
        if (!target || target->removed()) return true;
        if (!r.started) {
            if (starts(r, now)) return true;
        } else if (!r.params.values.empty() || ends(r, now)) {
            return true;
        }
    }
    return false;
}

double TweenManager::nextWorkTime() const {
    double next = std::numeric_limits<double>::infinity();
    // A tween with begin 200 and time 500 counts as 200 until it starts, then as 700.
    for (const auto& [id, r] : tweens_) next = std::min(next, r.started ? r.begin + r.params.time : r.begin);
    return next;
}

}  // namespace sluice::platform

/*
 * Turns raw touch phases into touch and tap events for display objects, and tracks the hovered
 * button and wheel listeners. A touch is followed by its id from Began to Ended or Cancelled: each
 * phase goes to the object that took the focus, or else to the objects under the point, topmost
 * first, until one answers true. A release that stayed close and quick then makes a second pass
 * over the tap listeners. Hit lists hold shared pointers, so objects stay alive while listeners
 * run, and removed ones are skipped.
 */
#include "platform/input/touch_dispatcher.h"

#include <cmath>

#include "platform/display/group.h"
#include "platform/input/pressable.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

// Walks the subtree topmost first: a group's children (last drawn first), then the group.
void collect(const std::shared_ptr<DisplayObject>& obj, double px, double py, bool taps,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (!obj->takesHits() || obj->removed()) return;
    Affine inv;
    // A transform without an inverse, such as a scale of zero, cannot map the point back, so the
    // whole subtree is left out.
    if (!obj->localTransform().invert(inv)) return;
    const Vec2 local = inv.apply(px, py);
    if (const Group* g = obj->asGroup()) {
        if (g->clip && !g->clip->contains(local.x, local.y)) return;
        const auto& kids = g->children();
        // Children get the point in this group's own coordinates, since each call undoes just one
        // transform.
        for (size_t i = kids.size(); i-- > 0;) collect(kids[i], local.x, local.y, taps, out);
    }
    const bool listens = taps ? obj->hasTapListeners() : obj->hasTouchListeners();
    if (listens && obj->hitLocal(local.x, local.y)) out.push_back(obj);
}

}  // namespace

std::vector<std::shared_ptr<DisplayObject>> TouchDispatcher::hitObjects(double x, double y, bool taps) const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    // Roots have no transform of their own beyond their fields; walk overlay first (on top).
    Group* roots[] = {&runtime_.overlay(), &runtime_.stage()};
    for (Group* root : roots) {
        collect(std::static_pointer_cast<DisplayObject>(root->shared_from_this()), x, y, taps, out);
    }
    return out;
}

void TouchDispatcher::setFocus(DisplayObject* object, int id) {
    // Clearing the focus drops the entry without orphaning the touch, so its next phase goes
    // through hit testing again.
    if (object && !object->removed()) focus_[id] = object->weak_from_this();
    else focus_.erase(id);
}

DisplayObject* TouchDispatcher::focus(int id) const {
    auto it = focus_.find(id);
    return it == focus_.end() ? nullptr : alive(it->second);
}

bool TouchDispatcher::deliver(const std::shared_ptr<DisplayObject>& obj, const TouchEvent& event) {
    TouchEvent e = event;
    e.target = obj.get();
    return obj->dispatchTouch(e);
}

void TouchDispatcher::touch(TouchPhase phase, double x, double y, int id) {
    if (phase == TouchPhase::Began) {
        active_[id] = Active{x, y, runtime_.now(), false};
        focus_.erase(id);
    }
    auto act = active_.find(id);
    if (act == active_.end()) {
        // A move or end without a beginning (a stray event): treat it as starting here.
        act = active_.emplace(id, Active{x, y, runtime_.now(), false}).first;
    }
    Active state = act->second;
    // Once set, moved stays set: a finger that slides 13 units away and comes back to its start
    // makes no tap.
    if (phase == TouchPhase::Moved && std::hypot(x - state.xStart, y - state.yStart) > kTapSlop) {
        act->second.moved = state.moved = true;
    }
    TouchEvent event{phase, x, y, state.xStart, state.yStart, id, nullptr};

    if (auto it = focus_.find(id); it != focus_.end()) {
        // The focused object gets the phase whatever it answers, and nothing else is tried.
        if (auto obj = it->second.lock(); obj && !obj->removed()) {
            deliver(obj, event);
        } else {
            focus_.erase(id);
            // Without this mark the next phase would find no focus entry and go to whatever lies
            // under the finger.
            act->second.orphaned = true;
        }
    } else if (!act->second.orphaned) {
        for (const auto& obj : hitObjects(x, y, false)) {
            if (obj->removed()) continue;
            if (deliver(obj, event)) break;
            // A listener that took the focus owns the touch from now on.
            if (focus_.count(id)) break;
        }
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Orphaned is read from the map entry because it may have been set during this very phase,
        // after state was copied. Whether a touch listener answered true plays no part, so a
        // handled touch can still be a tap.
        const bool tap = phase == TouchPhase::Ended && !state.moved && !act->second.orphaned &&
                         std::hypot(x - state.xStart, y - state.yStart) <= kTapSlop &&
                         runtime_.now() - state.startTime <= kTapMs;
        // The touch is forgotten before tap listeners run, so a new one they start under the same
        // id is not erased afterwards.
        active_.erase(id);
        focus_.erase(id);
        if (tap) {
            TapEvent t{x, y, 1, nullptr};
            for (const auto& obj : hitObjects(x, y, true)) {
                if (obj->removed()) continue;
                t.target = obj.get();
                if (obj->dispatchTap(t)) break;
            }
        }
    }
}

bool TouchDispatcher::hover(double x, double y) {
    std::shared_ptr<DisplayObject> now;
    // Only the object a press would reach first counts: a modal backdrop over a button hides it.
    for (const auto& obj : hitObjects(x, y, false)) {
        if (obj->removed()) continue;
        // Only pressables are ever stored as hovered, which is what lets the reference casts below
        // succeed.
        if (auto* p = dynamic_cast<Pressable*>(obj.get()); p && p->pressable()) now = obj;
        break;
    }
    auto before = hovered_.lock();
    if (before != now) {
        // The old button goes out before the new one lights up, and nothing is called while the
        // pointer stays on the same one.
        if (before && !before->removed()) dynamic_cast<Pressable&>(*before).setHovered(false);
        if (now) dynamic_cast<Pressable&>(*now).setHovered(true);
        hovered_ = now;
    }
    return now != nullptr;
}

void TouchDispatcher::hoverEnded() {
    if (auto before = hovered_.lock(); before && !before->removed()) dynamic_cast<Pressable&>(*before).setHovered(false);
    hovered_.reset();
}

Pressable* TouchDispatcher::hovered() const {
    auto obj = hovered_.lock();
    return obj && !obj->removed() ? dynamic_cast<Pressable*>(obj.get()) : nullptr;
}

uint64_t TouchDispatcher::addWheelListener(WheelListener listener) {
    const uint64_t id = nextWheelListener_++;
    wheelListeners_[id] = std::move(listener);
    return id;
}

void TouchDispatcher::removeWheelListener(uint64_t id) { wheelListeners_.erase(id); }

bool TouchDispatcher::wheel(double x, double y, double dx, double dy) {
    // A listener may add or remove listeners while it runs.
    const auto listeners = wheelListeners_;
    // Ids only grow, so walking the map backwards runs the newest listener first.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if (it->second(x, y, dx, dy)) return true;
    }
    return false;
}

void TouchDispatcher::pressCentre(const DisplayObject& object) {
    // Bounds are read once, before Began, so a listener that moves the object does not shift the
    // release. Bounds of 100 to 200 across and 40 to 80 down press at (150, 60); an object on top
    // there can take the press instead.
    const Bounds b = object.contentBounds();
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    touch(TouchPhase::Began, cx, cy);
    touch(TouchPhase::Ended, cx, cy);
}

}  // namespace sluice::platform

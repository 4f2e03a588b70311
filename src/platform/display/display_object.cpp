/*
 * Positions, measures, hit-tests and removes the objects of the display tree, and passes touches
 * and taps to their listeners. Walking up the parents composes local transforms into content
 * coordinates, while groups work downwards and invert each child's transform to test a hit. A
 * group's child list and the child's parent pointer change together in insert and detach. Removal
 * detaches first and then marks the whole subtree, and a marked object cannot be inserted again.
 */
#include "platform/display/display_object.h"

#include <algorithm>

#include "platform/display/group.h"

namespace sluice::platform {

BlendMode blendModeFromName(const std::string& name) {
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    return BlendMode::Normal;
}

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: break;
    }
    return "cancelled";
}

void DisplayObject::setAnchor(double fx, double fy) {
    const Bounds b = localBounds();
    if (b.empty()) {
        anchor_ = {0, 0};
        return;
    }
    // The fractions become a fixed local point here, so a later resize does not move the anchor
    // with the box.
    anchor_ = {b.xMin + fx * b.width(), b.yMin + fy * b.height()};
}

Affine DisplayObject::localTransform() const {
    // The rightmost factor acts first: anchor to origin, scale, rotate, then move to (x, y). With
    // anchor (50, 25), x 200 and xScale 2, local x 0 goes to -50, -100 and finally 100. Steps that
    // would change nothing are skipped.
    Affine m = Affine::translate(x, y);
    if (rotation != 0) m = m * Affine::rotate(rotation);
    if (xScale != 1 || yScale != 1) m = m * Affine::scale(xScale, yScale);
    if (anchor_.x != 0 || anchor_.y != 0) m = m * Affine::translate(-anchor_.x, -anchor_.y);
    return m;
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    // Each parent goes on the left because its transform must act after those nearer the object.
    for (const Group* p = parent_; p; p = p->parent()) m = p->localTransform() * m;
    return m;
}

Bounds DisplayObject::contentBounds() const { return contentTransform().map(localBounds()); }

bool DisplayObject::contentToLocal(double cx, double cy, Vec2& out) const {
    Affine inv;
    if (!contentTransform().invert(inv)) return false;
    out = inv.apply(cx, cy);
    return true;
}

void DisplayObject::markRemoved() {
    removed_ = true;
    touchListeners_.clear();
    tapListeners_.clear();
    if (Group* g = asGroup()) {
        // Children stay in their group's list; only the flag and the listeners change, so
        // references held elsewhere see the whole subtree as removed.
        for (auto& c : g->children()) c->markRemoved();
    }
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Keep ourselves alive until the end of this call even if the parent held the last owner.
    std::shared_ptr<DisplayObject> keep;
    if (parent_) keep = parent_->detach(this);
    markRemoved();
}

bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (!o->isVisible || o->removed_) return false;
    }
    return true;
}

void DisplayObject::toFront() {
    if (Group* p = parent_) p->insert(this);
}

void DisplayObject::toBack() {
    if (Group* p = parent_) p->insert(0, this);
}

bool DisplayObject::dispatchTouch(const TouchEvent& event) {
    // Copy: a listener may remove this object (and clear the list) while it runs.
    auto listeners = touchListeners_;
    for (auto& l : listeners) {
        if (l && l(event)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTap(const TapEvent& event) {
    // Copied for the same reason as in dispatchTouch. Listeners added during the call wait for the
    // next tap.
    auto listeners = tapListeners_;
    for (auto& l : listeners) {
        if (l && l(event)) return true;
    }
    return false;
}

// ---- Group ----

Bounds Group::localBounds() const {
    Bounds b;
    // A rotated child counts with the upright box around its turned corners.
    for (const auto& c : children_) b.add(c->localTransform().map(c->localBounds()));
    if (clip) {
        if (b.empty()) return b;
        // When the clip and the children do not meet, a minimum exceeds its maximum and the result
        // reads as empty.
        Bounds clipped{std::max(b.xMin, clip->xMin), std::max(b.yMin, clip->yMin),
                       std::min(b.xMax, clip->xMax), std::min(b.yMax, clip->yMax)};
        return clipped;
    }
    return b;
}

bool Group::hitLocal(double lx, double ly) const {
    if (clip && !clip->contains(lx, ly)) return false;
    for (const auto& c : children_) {
        if (!c->takesHits()) continue;
        Affine inv;
        // A child scaled to 0 has no inverse and cannot be hit.
        if (!c->localTransform().invert(inv)) continue;
        const Vec2 p = inv.apply(lx, ly);
        if (c->hitLocal(p.x, p.y)) return true;
    }
    return false;
}

std::optional<size_t> Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return i;
    }
    return std::nullopt;
}

std::shared_ptr<DisplayObject> Group::detach(DisplayObject* child) {
    auto idx = indexOf(child);
    if (!idx) return nullptr;
    auto owned = std::move(children_[*idx]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*idx));
    owned->parent_ = nullptr;
    return owned;
}

void Group::insert(std::shared_ptr<DisplayObject> child) { insert(children_.size() + 1, std::move(child)); }

void Group::insert(size_t index, std::shared_ptr<DisplayObject> child) {
    if (!child || child.get() == this || child->removed()) return;
    // Refuse to make a group its own ancestor.
    for (const Group* p = this; p; p = p->parent()) {
        // A cycle would make the walks up the parents, such as contentTransform, run forever.
        if (p == child.get()) return;
    }
    // The by-value child pointer keeps the object alive while its old parent lets go.
    if (Group* old = child->parent_) old->detach(child.get());
    // Clamped only after detaching, since a move within the same group has just shortened the
    // list. For toFront on the first of three children, index 4 becomes 2, the new end.
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void Group::insert(DisplayObject* child) { insert(children_.size() + 1, child); }

void Group::insert(size_t index, DisplayObject* child) {
    if (!child || child->removed()) return;
    // Requires an object already owned by a shared_ptr; otherwise shared_from_this throws.
    insert(index, child->shared_from_this());
}

void Group::removeChildren() {
    while (!children_.empty()) children_.back()->removeSelf();
}

}  // namespace sluice::platform

#pragma once
// A group holds children drawn in order (later ones on top) and is their sole owner.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Group : public DisplayObject {
public:
    const char* typeName() const override { return "group"; }
    Bounds localBounds() const override;
    bool hitLocal(double lx, double ly) const override;
    Group* asGroup() override { return this; }
    const Group* asGroup() const override { return this; }

    // Makes a T, appends it on top and returns it (owned by this group).
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto obj = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = obj.get();
        insert(std::move(obj));
        return raw;
    }

    // Appends on top, or puts at index (0 = bottom; beyond the end = top). An object that has
    // another parent moves here.
    void insert(std::shared_ptr<DisplayObject> child);
    void insert(size_t index, std::shared_ptr<DisplayObject> child);
    void insert(DisplayObject* child);
    void insert(size_t index, DisplayObject* child);

    size_t numChildren() const { return children_.size(); }
    DisplayObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    std::optional<size_t> indexOf(const DisplayObject* child) const;
    // Removes every child (each as removeSelf would).
    void removeChildren();

    // Children are drawn and hit only inside this local box (scroll views).
    std::optional<Bounds> clip;

private:
    friend class DisplayObject;
    std::shared_ptr<DisplayObject> detach(DisplayObject* child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace sluice::platform

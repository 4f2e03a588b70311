#pragma once
// The outline that marks where the keyboard's focus is: a rounded frame just outside a box,
// bright with a dark edge so that it shows on light and dark pictures alike. It never takes a
// touch, so the thing it marks reacts exactly as before.

#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace sluice::platform {

class FocusRing : public Group {
public:
    static constexpr double GAP = 5;     // between the box and the ring
    static constexpr double WIDTH = 4;   // of the bright line
    const char* typeName() const override { return "focusring"; }
    bool hitLocal(double, double) const override { return false; }

    // A ring around the box (w by h) centred on (cx, cy) of the parent.
    static FocusRing* create(Group& parent, double w, double h, double cx, double cy, double cornerRadius = 14);
    // Moves the ring around another box.
    void surround(double w, double h, double cx, double cy);

private:
    Rect* dark_ = nullptr;
    Rect* bright_ = nullptr;
    double radius_ = 14;
};

}  // namespace sluice::platform

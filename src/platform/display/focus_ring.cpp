#include "platform/display/focus_ring.h"

namespace sluice::platform {
namespace {
constexpr Color kBright{255, 214, 64, 255};
constexpr Color kDark{30, 30, 40, 200};
}  // namespace

FocusRing* FocusRing::create(Group& parent, double w, double h, double cx, double cy, double cornerRadius) {
    auto* ring = parent.add<FocusRing>();
    ring->id = "focusRing";
    ring->radius_ = cornerRadius;
    ring->dark_ = ring->add<Rect>(1, 1);
    ring->bright_ = ring->add<Rect>(1, 1);
    for (Rect* r : {ring->dark_, ring->bright_}) r->filled = false;
    ring->dark_->strokeColor = kDark;
    ring->dark_->strokeWidth = WIDTH + 4;  // see surround
    ring->bright_->strokeColor = kBright;
    ring->bright_->strokeWidth = WIDTH;
    ring->surround(w, h, cx, cy);
    return ring;
}

void FocusRing::surround(double w, double h, double cx, double cy) {
    x = cx;
    y = cy;
    // The bright line lies GAP outside the box; the dark edge runs 2 units along either side of it.
    const double outer = 2 * (GAP + WIDTH);
    bright_->setWidth(w + outer);
    bright_->setHeight(h + outer);
    bright_->setCornerRadius(radius_ + GAP);
    dark_->setWidth(w + outer + 4);
    dark_->setHeight(h + outer + 4);
    dark_->setCornerRadius(radius_ + GAP + 2);
}

}  // namespace sluice::platform

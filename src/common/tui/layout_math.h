#pragma once
// The geometry of layout documents: where a node's anchor point goes in its parent's box
// (position modes), how big its box is (size modes), and where the anchor point lies in the
// object's own coordinates (by the kind of its local origin). Anchors count ay from the
// BOTTOM edge of the box; positions and local coordinates have Y downward.

#include <optional>
#include <string_view>

#include "platform/core/geometry.h"

namespace sluice {

// Boxes beyond this many content units on a side are taken as a broken document.
inline constexpr double kMaxLayoutBoxSide = 100000;

struct LayoutBox {
    double width = 0;
    double height = 0;
};

struct LayoutPos {
    double x = 0, y = 0, mode = 0;
};

struct LayoutSize {
    double w = 100, h = 100, mode = 1;  // the parent's whole box
};

struct LayoutAnchor {
    double ax = 0, ay = 0;  // fractions of the box from its left and bottom edges
};

// Where the local origin of a built object lies: the top-left corner of its box (groups,
// buttons, labels, text fields, nested documents, scroll views) or its centre (images,
// rectangles, nine-slice panels, bitmap-font texts).
enum class LayoutKind { TopLeft, Centre };
LayoutKind layoutKindOf(std::string_view tuiType);

// The point (X, Y) in the parent's coordinates (origin top-left, Y down) for a position in a
// parent box. Modes 0 and 5 count from the bottom-left, 1 (and any unknown mode) from the
// top-left, 2 from the top-right, 3 from the bottom-right, 4 in percent from the bottom-left.
platform::Vec2 layoutPosition(const LayoutPos& pos, LayoutBox parent);

// The box of a size in a parent box: mode 0 absolute, 1 percent, 2 the parent less a margin,
// 3 percent width and absolute height, 4 absolute width and percent height; nothing for any
// other mode.
std::optional<LayoutBox> layoutSize(const LayoutSize& size, LayoutBox parent);
bool isKnownSizeMode(double mode);

// The anchor point in the object's local coordinates (Y down) for its box and kind.
platform::Vec2 layoutAnchorPoint(LayoutKind kind, const LayoutAnchor& anchor, LayoutBox box);

}  // namespace sluice

/*
 * Pure arithmetic that turns a node's position, size and anchor fields into content units, with no
 * state kept between calls. Modes arrive as doubles and are compared exactly, so 1.5 matches none
 * of them.
 */
#include "common/tui/layout_math.h"

namespace sluice {

LayoutKind layoutKindOf(std::string_view tuiType) {
    if (tuiType == "sprite" || tuiType == "rect" || tuiType == "scale9sprite" || tuiType == "labelbmf") {
        return LayoutKind::Centre;
    }
    return LayoutKind::TopLeft;
}

platform::Vec2 layoutPosition(const LayoutPos& pos, LayoutBox parent) {
    const double W = parent.width, H = parent.height;
    if (pos.mode == 0 || pos.mode == 5) return {pos.x, H - pos.y};
    if (pos.mode == 2) return {W - pos.x, pos.y};
    if (pos.mode == 3) return {W - pos.x, H - pos.y};
    // In a 640 by 960 parent, x 25 and y 10 give (160, 864).
    if (pos.mode == 4) return {pos.x * W / 100, H - pos.y * H / 100};
    return {pos.x, pos.y};
}

// Has to accept the same modes as layoutSize; a new mode goes into both.
bool isKnownSizeMode(double mode) { return mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 4; }

std::optional<LayoutBox> layoutSize(const LayoutSize& size, LayoutBox parent) {
    const double W = parent.width, H = parent.height;
    if (size.mode == 0) return LayoutBox{size.w, size.h};
    if (size.mode == 1) return LayoutBox{size.w * W / 100, size.h * H / 100};
    if (size.mode == 2) return LayoutBox{W - size.w, H - size.h};
    if (size.mode == 3) return LayoutBox{size.w * W / 100, size.h};
    if (size.mode == 4) return LayoutBox{size.w, size.h * H / 100};
    return std::nullopt;
}

platform::Vec2 layoutAnchorPoint(LayoutKind kind, const LayoutAnchor& anchor, LayoutBox box) {
    if (kind == LayoutKind::Centre) {
        // Measured from the centre: anchor (0, 0) on a 200 by 100 box gives (-100, 50).
        return {(anchor.ax - 0.5) * box.width, (0.5 - anchor.ay) * box.height};
    }
    return {anchor.ax * box.width, (1 - anchor.ay) * box.height};
}

}  // namespace sluice

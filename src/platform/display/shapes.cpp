/*
 * Turns rectangles and lines into triangles in local coordinates and hands them to the render
 * context with the world transform. A rectangle's fill and stroke both come from outline, called
 * with different insets, and meet where the inset equals the stroke width. A square-cornered box
 * without a stroke takes a shorter path with no triangles.
 */
#include "platform/display/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/display/group.h"
#include "platform/render/render_context.h"

namespace sluice::platform {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::vector<Vec2> Rect::outline(double inset) const {
    const double hw = width_ / 2 - inset, hh = height_ / 2 - inset;
    // The radius shrinks with the inset to keep the stroke even, and is capped by the shorter
    // side: 30 on a 100 by 40 box becomes 20. The inset must not exceed half the shorter side, or
    // the clamp's upper limit falls below its lower one.
    const double r = std::clamp(radius_ - inset, 0.0, std::min(hw, hh));
    std::vector<Vec2> pts;
    if (radius_ <= 0) return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    // Corner arcs, clockwise from the top-left corner; more segments for larger radii. The count
    // follows the rectangle's own radius, so the outer and inner outlines of a stroke pair up
    // point for point.
    const int seg = std::clamp(static_cast<int>(radius_ / 2), 4, 16);
    const Vec2 centres[4] = {{-hw + r, -hh + r}, {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}};
    for (int c = 0; c < 4; ++c) {
        // The first arc runs from pointing left to pointing up, as y grows downwards. Both ends
        // are included, so the straight sides arise from joining one arc's end to the next one's
        // start.
        const double start = kPi + c * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            const double a = start + (kPi / 2) * i / seg;
            pts.push_back({centres[c].x + r * std::cos(a), centres[c].y + r * std::sin(a)});
        }
    }
    return pts;
}

void Rect::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    if (width_ <= 0 || height_ <= 0) return;
    // This cap keeps the inner outline from turning inside out.
    const double sw = std::min(strokeWidth, std::min(width_, height_) / 2);
    if (radius_ <= 0 && sw <= 0) {
        if (filled) ctx.fillBox(localBounds(), world, color, alpha, blendMode);
        return;
    }
    if (filled) {
        // The fill sits inside the outline so a translucent stroke does not double up.
        const auto pts = outline(sw);
        std::vector<Vec2> tris;
        tris.reserve(pts.size() * 3);
        // A fan from the centre covers the shape because the outline is convex around the origin;
        // the modulo closes it.
        for (size_t i = 0; i < pts.size(); ++i) {
            tris.push_back({0, 0});
            tris.push_back(pts[i]);
            tris.push_back(pts[(i + 1) % pts.size()]);
        }
        ctx.fillTriangles(tris, world, color, alpha, blendMode);
    }
    if (sw > 0) {
        const auto outer = outline(0);
        const auto inner = outline(sw);
        std::vector<Vec2> tris;
        const size_t n = std::min(outer.size(), inner.size());
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            tris.insert(tris.end(), {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]});
        }
        ctx.fillTriangles(tris, world, strokeColor, alpha, blendMode);
    }
}

Bounds Line::localBounds() const {
    Bounds b;
    for (const auto& p : points_) b.add(p.x, p.y);
    if (!b.empty()) {
        const double h = strokeWidth / 2;
        b = {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
    }
    return b;
}

void Line::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    if (points_.size() < 2 || strokeWidth <= 0) return;
    std::vector<Vec2> tris;
    const double h = strokeWidth / 2;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vec2 a = points_[i], b = points_[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        // Repeated points have no direction, and their zero length would be a divisor below.
        if (len <= 0) continue;
        // The normal, scaled to half the stroke: from (0, 0) to (10, 0) with width 4 it is (0, 2),
        // so the corners lie at y 2 and -2.
        const double nx = -dy / len * h, ny = dx / len * h;
        const Vec2 q[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        tris.insert(tris.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    ctx.fillTriangles(tris, world, color, alpha, blendMode);
}

Rect* addTouchBlocker(Group& parent, double w, double h, double alpha) {
    // It goes on top of the children already there; those added later lie above it.
    auto* blocker = parent.add<Rect>(w, h);
    blocker->x = w / 2;
    blocker->y = h / 2;
    blocker->color = Color{0, 0, 0, 255};
    blocker->alpha = alpha;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const TouchEvent&) { return true; });
    blocker->addTapListener([](const TapEvent&) { return true; });
    return blocker;
}

}  // namespace sluice::platform

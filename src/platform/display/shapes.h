#pragma once
// Filled rectangles (optionally rounded, optionally outlined) centred on their origin, and lines.

#include <vector>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Rect : public DisplayObject {
public:
    Rect(double w, double h, double cornerRadius = 0) : width_(w), height_(h), radius_(cornerRadius) {}

    const char* typeName() const override { return radius_ > 0 ? "roundedrect" : "rect"; }
    Bounds localBounds() const override { return Bounds::of(-width_ / 2, -height_ / 2, width_, height_); }
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { width_ = w; }
    void setHeight(double h) override { height_ = h; }
    double cornerRadius() const { return radius_; }
    void setCornerRadius(double r) { radius_ = r; }

    Color strokeColor{0, 0, 0, 255};
    double strokeWidth = 0;  // 0: no outline
    bool filled = true;

private:
    // The outline of the (rounded) box as a closed polygon, in local coordinates.
    std::vector<Vec2> outline(double inset) const;

    double width_, height_, radius_;
};

class Line : public DisplayObject {
public:
    // Points in local coordinates; the first point is the origin of nothing special.
    explicit Line(std::vector<Vec2> points) : points_(std::move(points)) {}

    const char* typeName() const override { return "line"; }
    Bounds localBounds() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

    void append(double px, double py) { points_.push_back({px, py}); }
    const std::vector<Vec2>& points() const { return points_; }
    double strokeWidth = 1;

private:
    std::vector<Vec2> points_;
};

class Group;

// A black rectangle of w by h at the given alpha, its top-left corner at the parent's origin,
// that takes every touch and tap: nothing under it reacts, however transparent it is.
Rect* addTouchBlocker(Group& parent, double w, double h, double alpha);

}  // namespace sluice::platform

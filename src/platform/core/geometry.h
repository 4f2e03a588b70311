#pragma once
// Points, bounds, colours and 2D affine transforms shared by the display tree and the renderer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace sluice::platform {

struct Vec2 {
    double x = 0;
    double y = 0;
};

// Axis-aligned bounds; empty() while nothing was added.
struct Bounds {
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();

    static Bounds of(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
    bool empty() const { return !(xMin <= xMax && yMin <= yMax); }
    double width() const { return empty() ? 0 : xMax - xMin; }
    double height() const { return empty() ? 0 : yMax - yMin; }
    void add(double x, double y) {
        xMin = std::min(xMin, x);
        yMin = std::min(yMin, y);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    }
    void add(const Bounds& b) {
        if (b.empty()) return;
        add(b.xMin, b.yMin);
        add(b.xMax, b.yMax);
    }
    // Upper edges are excluded, so neighbouring boxes never both contain a point.
    bool contains(double x, double y) const { return x >= xMin && x < xMax && y >= yMin && y < yMax; }
};

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool operator==(const Color&) const = default;
};

// Maps a point p to (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on a screen whose y axis points down.
    static Affine rotate(double degrees) {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    double determinant() const { return a * d - b * c; }
    // False when the transform collapses the plane (a scale of 0).
    bool invert(Affine& out) const {
        const double det = determinant();
        if (std::abs(det) < 1e-12) return false;
        const double id = 1.0 / det;
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
    bool axisAligned() const { return std::abs(b) < 1e-9 && std::abs(c) < 1e-9; }
    // Bounds of a local box after the transform.
    Bounds map(const Bounds& local) const {
        Bounds out;
        if (local.empty()) return out;
        const Vec2 p[4] = {apply(local.xMin, local.yMin), apply(local.xMax, local.yMin),
                           apply(local.xMax, local.yMax), apply(local.xMin, local.yMax)};
        for (const auto& q : p) out.add(q.x, q.y);
        return out;
    }
};

}  // namespace sluice::platform

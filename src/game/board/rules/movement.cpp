#include "game/board/rules/movement.h"

#include <algorithm>
#include <cmath>

namespace sluice::game {

namespace {

constexpr double CELL = Constant::MAP_CELL_SIZE;
constexpr double HALF = Constant::MAP_CELL_HALFSIZE;

// p modulo 80 in [0, 80), also for negative p.
double cellRemainder(double p) {
    const double r = std::fmod(p, CELL);
    return r < 0 ? r + CELL : r;
}

enum class ScanAxis { Vertical, Horizontal };

struct ScanDirection {
    ScanAxis axis;
    int step;  // -1 towards row or column 1, +1 away from it
};

std::optional<ScanDirection> scanDirectionOf(std::string_view direction) {
    const GridPos delta = tinyutils.getTransPos(0, 0, direction);
    if (delta.x == 0 && delta.y != 0) return ScanDirection{ScanAxis::Vertical, delta.y};
    if (delta.y == 0 && delta.x != 0) return ScanDirection{ScanAxis::Horizontal, delta.x};
    return std::nullopt;
}

}  // namespace

GridPos getMappedPosition2(double px, double py) {
    return {static_cast<int>(std::floor(px / CELL)) + 1, static_cast<int>(std::floor(py / CELL)) + 1};
}

PixelPos getDisplayPosition(int x, int y) { return {x * CELL - HALF, y * CELL - HALF}; }

namespace {

// The corner scan for a direction already resolved.
double scanRange(const Grid& grid, const ScanDirection& dir, double px, double py, int dx, int dy) {
    const GridPos cell = getMappedPosition2(px, py);
    const double rx = cellRemainder(px);
    const double ry = cellRemainder(py);
    // A corner on a cell border belongs to the cell beyond it; the offsets step it back into the
    // brick. A corner inside a cell already lies in the brick's cell.
    if (rx > 0) dx = 0;
    if (ry > 0) dy = 0;

    const bool vertical = dir.axis == ScanAxis::Vertical;
    const double along = vertical ? ry : rx;
    // Distance from the leading edge to the next cell border in the direction of travel.
    const double remainder = dir.step < 0 ? along : (along > 0 ? CELL - along : 0);
    const int fixed = vertical ? cell.x + dx : cell.y + dy;
    const int first = (vertical ? cell.y + dy : cell.x + dx) + dir.step;
    const int last = dir.step < 0 ? 1 : (vertical ? grid.height() : grid.width());

    int open = 0;
    for (int i = first; dir.step < 0 ? i >= last : i <= last; i += dir.step) {
        const MapCode code = vertical ? grid.get(fixed, i) : grid.get(i, fixed);
        if (!isRealPath(code)) return open * CELL + remainder;
        ++open;
    }
    // The run of open path reaches the edge of the used area (or there was nothing to scan).
    return remainder;
}

// The four scan directions, resolved once from the direction words.
struct ScanDirections {
    ScanDirection up = *scanDirectionOf("up");
    ScanDirection down = *scanDirectionOf("down");
    ScanDirection left = *scanDirectionOf("left");
    ScanDirection right = *scanDirectionOf("right");
};

const ScanDirections& scanDirections() {
    static const ScanDirections directions;
    return directions;
}

}  // namespace

double getRangeFromPt(const Grid& grid, std::string_view direction, double px, double py, int dx, int dy) {
    const auto dir = scanDirectionOf(direction);
    return dir ? scanRange(grid, *dir, px, py, dx, dy) : 0;
}

MoveRange getBrickMoveRange(const Grid& grid, std::span<const PixelPos> copyCentres) {
    const ScanDirections& dirs = scanDirections();
    MoveRange range{UNLIMITED_RANGE, UNLIMITED_RANGE, UNLIMITED_RANGE, UNLIMITED_RANGE};
    for (const PixelPos& c : copyCentres) {
        const PixelPos topLeft{c.x - HALF, c.y - HALF};
        const PixelPos topRight{c.x + HALF, c.y - HALF};
        const PixelPos bottomRight{c.x + HALF, c.y + HALF};
        const PixelPos bottomLeft{c.x - HALF, c.y + HALF};
        range.top = std::min({range.top, scanRange(grid, dirs.up, topLeft.x, topLeft.y, 0, 0),
                              scanRange(grid, dirs.up, topRight.x, topRight.y, -1, 0)});
        range.down = std::min({range.down, scanRange(grid, dirs.down, bottomLeft.x, bottomLeft.y, 0, -1),
                               scanRange(grid, dirs.down, bottomRight.x, bottomRight.y, -1, -1)});
        range.left = std::min({range.left, scanRange(grid, dirs.left, topLeft.x, topLeft.y, 0, 0),
                               scanRange(grid, dirs.left, bottomLeft.x, bottomLeft.y, 0, -1)});
        range.right = std::min({range.right, scanRange(grid, dirs.right, topRight.x, topRight.y, -1, 0),
                                scanRange(grid, dirs.right, bottomRight.x, bottomRight.y, -1, -1)});
    }
    return range;
}

double glideAxis(double p, double t, double rangeBack, double rangeForward) {
    double next = t;
    if (std::abs(t - p) > GLIDE_STEP) next = t > p ? p + GLIDE_STEP : p - GLIDE_STEP;
    next = std::max(next, p - rangeBack);
    return std::min(next, p + rangeForward);
}

double glideX(double p, double t, const MoveRange& range) { return glideAxis(p, t, range.left, range.right); }

double glideY(double p, double t, const MoveRange& range) { return glideAxis(p, t, range.top, range.down); }

GridPos dropCell(PixelPos c) { return getMappedPosition2(c.x, c.y); }

}  // namespace sluice::game

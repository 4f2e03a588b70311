#include "rules/board/movement.h"

#include <algorithm>
#include <cmath>

namespace sluice::game {

namespace {

constexpr double CELL = RulesConstant::MAP_CELL_SIZE;
constexpr double HALF = RulesConstant::MAP_CELL_HALFSIZE;

// The cell (1-based) that holds coordinate p, and p's distance from that cell's lower border,
// in [0, 80) also for negative p.
struct AxisCell {
    int cell;
    double remainder;
};

AxisCell axisCell(double p) {
    // Board positions are whole pixels nearly always; integer arithmetic keeps the solver fast.
    constexpr double WHOLE_LIMIT = 1 << 30;
    if (p > -WHOLE_LIMIT && p < WHOLE_LIMIT) {
        const auto whole = static_cast<long long>(p);
        if (static_cast<double>(whole) == p) {
            constexpr long long C = RulesConstant::MAP_CELL_SIZE;
            long long q = whole / C;
            long long r = whole % C;
            if (r < 0) {
                r += C;
                --q;
            }
            return {static_cast<int>(q) + 1, static_cast<double>(r)};
        }
    }
    double q = std::floor(p / CELL);
    double r = p - q * CELL;
    if (r >= CELL) {  // rounding of a tiny negative p
        r -= CELL;
        q += 1;
    }
    return {static_cast<int>(q) + 1, r < 0 ? 0 : r};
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

GridPos getMappedPosition2(double px, double py) { return {axisCell(px).cell, axisCell(py).cell}; }

PixelPos getDisplayPosition(int x, int y) { return {x * CELL - HALF, y * CELL - HALF}; }

namespace {

// Where one corner scan starts: the line it walks (a column for up and down, a row for left and
// right), the first cell beyond the brick, and the distance to the next cell border.
struct ScanStart {
    int line;
    int first;
    double remainder;
    bool operator==(const ScanStart&) const = default;
};

ScanStart scanStart(const ScanDirection& dir, double px, double py, int dx, int dy) {
    const auto [col, rx] = axisCell(px);
    const auto [row, ry] = axisCell(py);
    // A corner on a cell border belongs to the cell beyond it; the offsets step it back into the
    // brick. A corner inside a cell already lies in the brick's cell.
    if (rx > 0) dx = 0;
    if (ry > 0) dy = 0;
    const bool vertical = dir.axis == ScanAxis::Vertical;
    const double along = vertical ? ry : rx;
    // An unaligned brick first completes its partial cell.
    const double remainder = dir.step < 0 ? along : (along > 0 ? CELL - along : 0);
    if (vertical) return {col + dx, row + dy + dir.step, remainder};
    return {row + dy, col + dx + dir.step, remainder};
}

// Counts open path cells from the start up to the first cell that is not open path; a run that
// reaches row 1, column 1 or the used height or width gives the remainder alone.
double scanRun(const Grid& grid, const ScanDirection& dir, const ScanStart& start) {
    const bool vertical = dir.axis == ScanAxis::Vertical;
    const int last = dir.step < 0 ? 1 : (vertical ? grid.height() : grid.width());
    // In 64 bits: a level file may set the used size to any int, down to INT_MIN.
    const long long cells = dir.step < 0 ? 1LL * start.first - last + 1 : 1LL * last - start.first + 1;
    int at = start.first;
    for (int open = 0; open < cells; ++open, at += dir.step) {
        const MapCode code = vertical ? grid.get(start.line, at) : grid.get(at, start.line);
        if (!isRealPath(code)) return open * CELL + start.remainder;
    }
    return start.remainder;
}

double scanRange(const Grid& grid, const ScanDirection& dir, double px, double py, int dx, int dy) {
    return scanRun(grid, dir, scanStart(dir, px, py, dx, dy));
}

// The smaller of the scans from a brick's two leading corners; corners that resolve to the same
// start (as both do on an aligned brick) are scanned once.
double leadingRange(const Grid& grid, const ScanDirection& dir, PixelPos a, GridPos offsetA, PixelPos b,
                    GridPos offsetB) {
    const ScanStart first = scanStart(dir, a.x, a.y, offsetA.x, offsetA.y);
    const ScanStart second = scanStart(dir, b.x, b.y, offsetB.x, offsetB.y);
    const double range = scanRun(grid, dir, first);
    return second == first ? range : std::min(range, scanRun(grid, dir, second));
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
        range.top = std::min(range.top, leadingRange(grid, dirs.up, topLeft, {0, 0}, topRight, {-1, 0}));
        range.down = std::min(range.down, leadingRange(grid, dirs.down, bottomLeft, {0, -1}, bottomRight, {-1, -1}));
        range.left = std::min(range.left, leadingRange(grid, dirs.left, topLeft, {0, 0}, bottomLeft, {0, -1}));
        range.right = std::min(range.right, leadingRange(grid, dirs.right, topRight, {-1, 0}, bottomRight, {-1, -1}));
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

bool glideFrame(const Grid& grid, std::span<GlidingCopy> copies) {
    std::vector<PixelPos> centres;
    centres.reserve(copies.size());
    for (const GlidingCopy& c : copies) centres.push_back(c.at);
    const MoveRange range = getBrickMoveRange(grid, centres);
    auto glide = [&](GlidingCopy& c, bool horizontal) {
        double& p = horizontal ? c.at.x : c.at.y;
        std::optional<double>& last = horizontal ? c.lastX : c.lastY;
        const double next = horizontal ? glideX(p, c.target.x, range) : glideY(p, c.target.y, range);
        if (last && *last == next) return false;
        p = next;
        last = next;
        return true;
    };
    bool changed = false;
    for (GlidingCopy& copy : copies) {
        if (glide(copy, true) || glide(copy, false) || glide(copy, true)) changed = true;
    }
    return changed;
}

void settleGlide(const Grid& grid, std::span<GlidingCopy> copies, std::vector<PixelPos>* path) {
    if (copies.empty()) return;
    // Each axis only ever moves towards its target, so the glide comes to rest; the bound is
    // far beyond the longest glide of an 8 by 10 grid.
    constexpr int MAX_FRAMES = 1000;
    const PixelPos start = copies.front().at;
    PixelPos last = start;
    for (int frame = 0; frame < MAX_FRAMES && glideFrame(grid, copies); ++frame) {
        const PixelPos now = copies.front().at;
        if (!path || now == last) continue;
        // A point on the straight line through the last two is no turn: it moves the end on.
        const PixelPos from = path->size() >= 2 ? (*path)[path->size() - 2] : start;
        const bool straight = !path->empty() && ((from.x == path->back().x && path->back().x == now.x) ||
                                                 (from.y == path->back().y && path->back().y == now.y));
        if (straight) {
            path->back() = now;
        } else {
            path->push_back(now);
        }
        last = now;
    }
}

GridPos dropCell(PixelPos c) { return getMappedPosition2(c.x, c.y); }

}  // namespace sluice::game

#pragma once
// How far a dragged brick may move, how it glides towards the finger, and where it lands.
// Positions are board pixels with the origin at the top-left corner of cell (1, 1); cell (x, y)
// covers [(x-1)*80, x*80) on each axis.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rules/board/grid.h"
#include "rules/board/tinyutils.h"

namespace sluice::game {

struct PixelPos {
    double x = 0;
    double y = 0;
    bool operator==(const PixelPos&) const = default;
};

// Distances in pixels the dragged brick may still move in each direction.
struct MoveRange {
    double top = 0;
    double left = 0;
    double right = 0;
    double down = 0;
    bool operator==(const MoveRange&) const = default;
};

// Pixels a dragged brick glides per frame on one axis.
inline constexpr double GLIDE_STEP = 30;
// The range before any corner is scanned.
inline constexpr double UNLIMITED_RANGE = 1000;

// The cell that contains a board point: (floor(px/80) + 1, floor(py/80) + 1); no bounds.
GridPos getMappedPosition2(double px, double py);
// The centre of cell (x, y): (x*80 - 40, y*80 - 40); no bounds.
PixelPos getDisplayPosition(int x, int y);

// One corner scan: how far the brick edge at the corner (px, py) may move in direction ("up",
// "down", "left" or "right"; any other word gives 0), with the column and row offsets (dx, dy)
// that step a corner on a cell border back into the brick. Counts the open path cells beyond the
// brick up to the first cell that is not open path; a run that reaches the edge of the used area
// gives only the remainder to the next cell border.
double getRangeFromPt(const Grid& grid, std::string_view direction, double px, double py, int dx, int dy);

// The movement range of a brick whose cells are centred at copyCentres: the smallest of the
// corner scans of every cell. The grid must hold open path in the brick's own cells.
MoveRange getBrickMoveRange(const Grid& grid, std::span<const PixelPos> copyCentres);

// One glide on one axis from p towards target t: a step of at most 30 pixels, kept within
// [p - rangeBack, p + rangeForward].
double glideAxis(double p, double t, double rangeBack, double rangeForward);
// glideAxis on x with the left and right distances, and on y with the top and down distances.
double glideX(double p, double t, const MoveRange& range);
double glideY(double p, double t, const MoveRange& range);

// A dragged copy as the glide sees it: its centre, the centre it glides towards, and what the
// glide last wrote on each axis (absent until it first writes).
struct GlidingCopy {
    PixelPos at;
    PixelPos target;
    std::optional<double> lastX, lastY;
};

// One frame of the glide of one brick's copies (the grid holding open path in the brick's own
// cells): the range once from where they stand, then each copy horizontally, else vertically,
// else horizontally once more. True when any glide wrote a new value.
bool glideFrame(const Grid& grid, std::span<GlidingCopy> copies);

// The glide carried on, without waiting for frames, until it changes nothing: where the copies
// come to rest. With path, the points where the first copy turns, its resting place last.
void settleGlide(const Grid& grid, std::span<GlidingCopy> copies, std::vector<PixelPos>* path = nullptr);

// The cell a dragged copy centred at c lands in: the cell containing its centre, so a copy
// displaced by d from a cell centre stays for -40 <= d < 40 and moves on for 40 <= d < 120.
GridPos dropCell(PixelPos c);

}  // namespace sluice::game

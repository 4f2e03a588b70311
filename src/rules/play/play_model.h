#pragma once
// One attempt at a level, as a plain value: the start grid, the current grid, the line of steps
// that led there with the steps that undo took back (for redo), the drag count, the hints used,
// the level's par and the play clock. The board reports each landed drag to it and draws what
// it holds; the level play screen records a clear from it.
//
//   PlayModel attempt(level, 7);            // par 7
//   attempt.drag(3, {1, 0});                // brick 3 moved one cell right: "Drags: 1"
//   auto step = attempt.undo();             // step->moves says which brick goes back where
//   attempt.reset();                        // back to the start in one step that undo takes back
//
// A drag moves one brick as a whole to cells that are open path (or its own); a drop back on its
// start is no drag. Undo goes back one step, redo forward again until a new drag drops the steps
// undone. Once the attempt is finished (cleared) it takes no more steps.

#include <optional>
#include <vector>

#include "rules/board/grid.h"
#include "rules/play/play_clock.h"

namespace sluice::game {

// One brick taken from its cells to others: to[i] is where from[i] went.
struct BrickMove {
    int code = 0;
    std::vector<GridPos> from;
    std::vector<GridPos> to;
    bool operator==(const BrickMove&) const = default;
};

// What one change of the attempt moved, in the order to show it.
struct PlayStep {
    enum class Kind { Drag, Reset };
    Kind kind = Kind::Drag;
    std::vector<BrickMove> moves;
};

class PlayModel {
public:
    // An attempt at nothing: an empty grid, no par, nothing to undo.
    PlayModel() = default;
    // An attempt at level from its start; par is its optimal drag count when known.
    explicit PlayModel(const Grid& level, std::optional<int> par = std::nullopt);

    const Grid& start() const { return line_.front().grid; }
    const Grid& current() const { return line_[at_].grid; }
    std::optional<int> par() const { return par_; }

    // Records a landed drag of brick code by (dx, dy) cells; the move made, or nothing when it is
    // no drag (no offset), the brick is not on the grid, a cell it would take is neither open
    // path nor its own or lies outside the used area, or the attempt is finished.
    std::optional<BrickMove> drag(int code, GridPos offset);

    bool canUndo() const { return !finished_ && at_ > 0; }
    bool canRedo() const { return !finished_ && at_ + 1 < line_.size(); }
    // A reset does something while the count is above 0.
    bool canReset() const { return !finished_ && drags() > 0; }
    // Each gives the step to show (the moves from where the bricks stand now), or nothing when it
    // can do nothing.
    std::optional<PlayStep> undo();
    std::optional<PlayStep> redo();
    // Back to the start in one step: every brick away from its start goes home, and the count
    // goes back to 0. Undo takes it back like any other step.
    std::optional<PlayStep> reset();

    // The drags that led to the current grid: a drag adds one, undo takes its step back, a reset
    // counts 0.
    int drags() const { return line_[at_].drags; }
    // Steps the line holds beyond the start, with those that redo can bring back.
    std::size_t steps() const { return line_.size() - 1; }

    int hintsUsed() const { return hints_; }
    void noteHint() { ++hints_; }

    PlayClock& clock() { return clock_; }
    const PlayClock& clock() const { return clock_; }

    // The level was cleared at engine time nowMs: the clock stops and no further step is taken.
    void finish(double nowMs);
    bool finished() const { return finished_; }
    // A finished attempt in exactly par drags with no hint.
    bool perfect() const { return finished_ && par_ && drags() == *par_ && hints_ == 0; }

private:
    struct Entry {
        Grid grid;
        int drags = 0;
        PlayStep step;  // what led here from the entry before (nothing for the start)
    };

    std::vector<Entry> line_{Entry{}};
    std::size_t at_ = 0;
    std::optional<int> par_;
    int hints_ = 0;
    bool finished_ = false;
    PlayClock clock_;
};

// The moves that take grid from to grid to, brick by brick in the grid order of their codes in
// from; bricks that stand where they stood are left out.
std::vector<BrickMove> movesBetween(const Grid& from, const Grid& to);
// The same moves the other way round.
PlayStep reversed(const PlayStep& step);

}  // namespace sluice::game

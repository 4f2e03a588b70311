/*
 * Keeps an attempt as a line of entries, each a whole grid with its drag count and the step that
 * led to it. Undo and redo only move an index along that line, while a drag or a reset cuts off
 * what lies beyond the index and appends a new entry.
 */
#include "rules/play/play_model.h"

#include <algorithm>

#include "rules/board/codes.h"

namespace sluice::game {

PlayModel::PlayModel(const Grid& level, std::optional<int> par) : par_(par) { line_.front().grid = level; }

std::optional<BrickMove> PlayModel::drag(int code, GridPos offset) {
    if (finished_ || (offset.x == 0 && offset.y == 0) || !isBrick(code)) return std::nullopt;
    const Grid& now = current();
    BrickMove move{code, now.cellsOf(code), {}};
    if (move.from.empty()) return std::nullopt;
    for (const GridPos& p : move.from) {
        const GridPos q{p.x + offset.x, p.y + offset.y};
        const MapCode there = now.get(q.x, q.y);
        if (!now.inUsedArea(q.x, q.y) || !(isRealPath(there) || there == code)) return std::nullopt;
        move.to.push_back(q);
    }
    Entry next{now, drags() + 1, PlayStep{PlayStep::Kind::Drag, {move}}};
    // Old cells are opened before new ones are filled, because the two may overlap: a brick on
    // columns 1 and 2 moved right by one takes 2 and 3, and column 2 must end as brick.
    for (const GridPos& p : move.from) next.grid.set(p.x, p.y, RulesConstant::MAP_ITEM_PATH);
    for (const GridPos& q : move.to) next.grid.set(q.x, q.y, code);
    // A new drag drops the steps that undo took back.
    line_.resize(at_ + 1);
    // This may move the entries in memory, so the reference now must not be read after it.
    line_.push_back(std::move(next));
    ++at_;
    return move;
}

std::optional<PlayStep> PlayModel::undo() {
    if (!canUndo()) return std::nullopt;
    // A step is stored with the entry it led to, so undo reads it before stepping back and redo
    // after stepping forward.
    PlayStep step = reversed(line_[at_].step);
    --at_;
    return step;
}

std::optional<PlayStep> PlayModel::redo() {
    if (!canRedo()) return std::nullopt;
    ++at_;
    return line_[at_].step;
}

std::optional<PlayStep> PlayModel::reset() {
    if (!canReset()) return std::nullopt;
    Entry home{start(), 0, PlayStep{PlayStep::Kind::Reset, movesBetween(current(), start())}};
    line_.resize(at_ + 1);
    line_.push_back(std::move(home));
    ++at_;
    return line_[at_].step;
}

void PlayModel::finish(double nowMs) {
    clock_.setRunning(false, nowMs);
    finished_ = true;
}

std::vector<BrickMove> movesBetween(const Grid& from, const Grid& to) {
    std::vector<BrickMove> moves;
    for (const int code : from.brickCodes()) {
        BrickMove move{code, from.cellsOf(code), to.cellsOf(code)};
        // Cells are paired by their place in the two lists, so a brick with differing cell counts
        // gives no move.
        if (move.from != move.to && move.from.size() == move.to.size()) moves.push_back(std::move(move));
    }
    return moves;
}

PlayStep reversed(const PlayStep& step) {
    PlayStep back{step.kind, {}};
    back.moves.reserve(step.moves.size());
    for (auto it = step.moves.rbegin(); it != step.moves.rend(); ++it) back.moves.push_back({it->code, it->to, it->from});
    return back;
}

}  // namespace sluice::game

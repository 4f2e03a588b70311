// Steps of the play model shown on the board: undo, redo and reset slide each brick they move
// from where it stands to its new cells, with its own pictures and trees.

#include "common/transition/transition_sp.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "platform/tween/easing.h"

namespace sluice::game {

void Board::showStep(const PlayStep& step, const Grid& target) {
    if (dragging()) return;
    finishSlide();
    // The copies are drawn while the grid still holds the bricks where they stand, so each cell
    // keeps its quarter pictures; each takes the tree of the cell it leaves.
    std::vector<SlidingCell> sliding;
    for (const BrickMove& move : step.moves) {
        for (std::size_t i = 0; i < move.from.size() && i < move.to.size(); ++i) {
            const GridPos at = move.from[i];
            const Cell* cell = cellAt(at.x, at.y);
            sliding.push_back({makeCell(at.x, at.y, MapCode(move.code), true, cell && cell->displayTree), move.to[i], nullptr});
        }
    }
    grid_ = target;
    // Until the bricks arrive, the cells they leave and the cells they take show open path.
    for (const SlidingCell& s : sliding) {
        for (const GridPos p : {GridPos{s.copy->x, s.copy->y}, s.to}) {
            if (Cell* cell = cellAt(p.x, p.y)) cell->resetItem(MapCode(Constant::MAP_ITEM_PATH));
        }
    }
    slide_ = std::move(sliding);
    for (SlidingCell& s : slide_) {
        const PixelPos end = getDisplayPosition(s.to.x, s.to.y);
        TransitionStep glide = sequenceStep(SLIDE_MS, {{platform::TweenProperty::X, end.x}, {platform::TweenProperty::Y, end.y}});
        glide.transition = platform::easing::outQuad;
        // All glides take as long: the first to end finishes the slide for every brick.
        s.sequence = transitionSP.to(s.copy->view, {glide}, [this] { finishSlide(); });
    }
    // A selected brick that moves takes its outline along.
    showSelection();
}

void Board::finishSlide() {
    if (slide_.empty()) return;
    std::vector<SlidingCell> done = std::move(slide_);
    slide_.clear();
    for (SlidingCell& s : done) transitionSP.cancel(s.sequence);
    for (SlidingCell& s : done) {
        if (Cell* cell = cellAt(s.to.x, s.to.y)) cell->resetItem(grid_.get(s.to.x, s.to.y), s.copy->displayTree);
        s.copy->clear();
    }
}

}  // namespace sluice::game

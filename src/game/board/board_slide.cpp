// Bricks shown on their way to cells the grid already gives them: undo, redo and reset slide each
// brick they move from where it stands to its new cells, and a released brick glides on to where
// it lands; each keeps its own pictures and trees.

#include <cmath>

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
    startSlide(std::move(sliding), [](const SlidingCell& s) {
        const PixelPos end = getDisplayPosition(s.to.x, s.to.y);
        TransitionStep glide = sequenceStep(SLIDE_MS, {{platform::TweenProperty::X, end.x}, {platform::TweenProperty::Y, end.y}});
        glide.transition = platform::easing::outQuad;
        return std::vector<TransitionStep>{glide};
    });
    // A selected brick that moves takes its outline along.
    showSelection();
}

void Board::startSlide(std::vector<SlidingCell> sliding, const std::function<std::vector<TransitionStep>(const SlidingCell&)>& steps) {
    slide_ = std::move(sliding);
    // All glides take as long: the first to end finishes the slide for every brick.
    for (SlidingCell& s : slide_) s.sequence = transitionSP.to(s.copy->view, steps(s), [this] { finishSlide(); });
}

void Board::showLanding(std::vector<std::unique_ptr<Cell>> copies, std::vector<PixelPos> path) {
    // The first copy's way from where it was let go to its cell's centre; the others keep their
    // offsets from it.
    const PixelPos start{copies.front()->view->x, copies.front()->view->y};
    const PixelPos end = getDisplayPosition(copies.front()->x, copies.front()->y);
    if (path.empty() || !(path.back() == end)) path.push_back(end);
    double length = 0;
    PixelPos at = start;
    for (const PixelPos& p : path) {
        length += std::abs(p.x - at.x) + std::abs(p.y - at.y);
        at = p;
    }
    if (length == 0) {
        for (auto& copy : copies) {
            if (Cell* cell = cellAt(copy->x, copy->y)) cell->resetItem(grid_.get(copy->x, copy->y), copy->displayTree);
            copy->clear();
        }
        return;
    }
    const double ms = std::min(LANDING_MAX_MS, length / LANDING_SPEED);
    std::vector<SlidingCell> sliding;
    for (auto& copy : copies) {
        const GridPos to{copy->x, copy->y};
        sliding.push_back({std::move(copy), to, nullptr});
    }
    startSlide(std::move(sliding), [&](const SlidingCell& s) {
        const double dx = s.copy->view->x - start.x, dy = s.copy->view->y - start.y;
        std::vector<TransitionStep> legs;
        PixelPos from = start;
        for (const PixelPos& p : path) {
            const double leg = std::abs(p.x - from.x) + std::abs(p.y - from.y);
            legs.push_back(sequenceStep(ms * leg / length, {{platform::TweenProperty::X, p.x + dx}, {platform::TweenProperty::Y, p.y + dy}}));
            from = p;
        }
        return legs;
    });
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

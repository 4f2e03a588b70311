// Keyboard (and game pad) play on the board: a selected brick with an outline, picked up, moved
// cell by cell with the same slide as undo, and put down as one drag.

#include <algorithm>

#include "common/audio/mgr_audio.h"
#include "common/transition/transition_sp.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "platform/display/shapes.h"
#include "platform/input/spatial_nav.h"
#include "platform/tween/easing.h"

namespace sluice::game {
namespace {

constexpr double kCell = Constant::MAP_CELL_SIZE;
constexpr double kLine = 6;  // the bright line of the outline, inside the brick's edge
constexpr platform::Color kBright{255, 214, 64, 255};
constexpr platform::Color kDark{30, 30, 40, 190};
// A held brick is lit, as if lifted towards the player.
constexpr platform::Color kHeldLight{255, 255, 255, 70};

// The first cell of the brick in reading order.
GridPos topLeftOf(const std::vector<GridPos>& cells) {
    return *std::min_element(cells.begin(), cells.end(), [](GridPos a, GridPos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

}  // namespace

std::vector<int> Board::bricksInReadingOrder() const {
    std::vector<int> codes = grid_.brickCodes();
    std::vector<platform::Vec2> corners;
    for (const int code : codes) {
        const GridPos p = topLeftOf(grid_.cellsOf(code));
        corners.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    }
    std::vector<int> out;
    for (const std::size_t i : platform::readingOrder(corners, 0)) out.push_back(codes[i]);
    return out;
}

bool Board::selectNext(int step) {
    if (holding() || editMode()) return false;
    const std::vector<int> order = bricksInReadingOrder();
    if (order.empty()) return false;
    const auto at = selected_ ? std::find(order.begin(), order.end(), *selected_) : order.end();
    if (at == order.end()) {
        selected_ = order.front();
    } else {
        const auto n = static_cast<std::ptrdiff_t>(order.size());
        selected_ = order[static_cast<std::size_t>(((at - order.begin()) + step % n + n) % n)];
    }
    showSelection();
    return true;
}

bool Board::selectToward(int dx, int dy) {
    if (holding() || editMode()) return false;
    const std::vector<int> codes = grid_.brickCodes();
    if (codes.empty()) return false;
    const auto at = selected_ ? std::find(codes.begin(), codes.end(), *selected_) : codes.end();
    if (at == codes.end()) return selectNext(1);
    std::vector<platform::Vec2> centres;
    for (const int code : codes) {
        platform::Vec2 c;
        const auto cells = grid_.cellsOf(code);
        for (const GridPos p : cells) {
            c.x += p.x;
            c.y += p.y;
        }
        centres.push_back({c.x / static_cast<double>(cells.size()), c.y / static_cast<double>(cells.size())});
    }
    // Cell units: a brick half a cell further on counts as ahead.
    for (auto& c : centres) c = {c.x * 2, c.y * 2};
    if (const auto next = platform::nearestAhead(centres, static_cast<std::size_t>(at - codes.begin()), dx, dy)) {
        selected_ = codes[*next];
    }
    showSelection();
    return true;
}

void Board::clearSelection() {
    putDown();
    selected_.reset();
    showSelection();
}

bool Board::pickUp() {
    if (!selected_ || holding() || disabled || editMode() || dragging()) return false;
    const auto cells = grid_.cellsOf(*selected_);
    if (cells.empty()) return false;
    finishSlide();
    held_ = Held{*selected_, cells.front()};
    showSelection();
    notify(BoardNotice{NOTICE_PICKED, {}});
    return true;
}

bool Board::moveHeld(int dx, int dy) {
    if (!held_ || disabled) return false;
    // A scratch attempt on the board as it stands says whether the cells that way are open
    // and gives the move to show, by the same rule the play model keeps.
    PlayModel scratch(grid_);
    const auto move = scratch.drag(held_->code, {dx, dy});
    if (!move) return false;
    showStep(PlayStep{PlayStep::Kind::Drag, {*move}}, scratch.current());
    return true;
}

bool Board::putDown() {
    if (!held_) return false;
    const Held held = *held_;
    held_.reset();
    finishSlide();
    const auto cells = grid_.cellsOf(held.code);
    showSelection();
    playPull();
    if (!cells.empty()) recordDrop(held.code, {cells.front().x - held.from.x, cells.front().y - held.from.y});
    notify(BoardNotice{NOTICE_DROPPED, {}});
    if (!noCheckClear) checkClear();
    return true;
}

void Board::dropKeyHold() {
    held_.reset();
    selected_.reset();
    showSelection();
}

void Board::showSelection() {
    const auto cells = selected_ ? grid_.cellsOf(*selected_) : std::vector<GridPos>{};
    if (cells.empty()) {
        if (selection_) selection_->isVisible = false;
        selectionDrawnFor_ = 0;
        return;
    }
    const int code = *selected_;
    const bool held = holding();
    const GridPos anchor = topLeftOf(cells);
    const double toX = (anchor.x - 1) * kCell, toY = (anchor.y - 1) * kCell;
    if (!selection_) {
        selection_ = add<platform::Group>();
        selection_->id = "keySelection";
    }
    const bool redraw = selectionDrawnFor_ != code || selectionDrawnHeld_ != held;
    if (redraw) {
        selection_->removeChildren();
        auto isOwn = [&](int x, int y) { return grid_.get(x, y) == MapCode(code); };
        const double line = held ? kLine + 2 : kLine;
        // Along every edge of the brick that does not face its own cells, just inside it: a
        // bright line on a dark band, so that it shows on every brick colour.
        std::vector<platform::Bounds> edges;
        for (const GridPos p : cells) {
            const double left = (p.x - anchor.x) * kCell, top = (p.y - anchor.y) * kCell;
            if (held) {
                auto* light = selection_->add<platform::Rect>(kCell, kCell);
                light->x = left + kCell / 2;
                light->y = top + kCell / 2;
                light->color = kHeldLight;
            }
            if (!isOwn(p.x, p.y - 1)) edges.push_back(platform::Bounds::of(left, top, kCell, line));
            if (!isOwn(p.x, p.y + 1)) edges.push_back(platform::Bounds::of(left, top + kCell - line, kCell, line));
            if (!isOwn(p.x - 1, p.y)) edges.push_back(platform::Bounds::of(left, top, line, kCell));
            if (!isOwn(p.x + 1, p.y)) edges.push_back(platform::Bounds::of(left + kCell - line, top, line, kCell));
        }
        for (const double grow : {2.0, 0.0}) {
            for (const platform::Bounds& e : edges) {
                auto* band = selection_->add<platform::Rect>(e.width() + 2 * grow, e.height() + 2 * grow);
                band->x = (e.xMin + e.xMax) / 2;
                band->y = (e.yMin + e.yMax) / 2;
                band->color = grow > 0 ? kDark : kBright;
            }
        }
        selectionDrawnHeld_ = held;
    }
    const bool follow = selectionDrawnFor_ == code && sliding();
    transitionSP.cancel(selectionSlide_);
    selectionSlide_.reset();
    if (follow) {
        // The outline goes along with the brick it marks.
        TransitionStep glide = sequenceStep(SLIDE_MS, {{platform::TweenProperty::X, toX}, {platform::TweenProperty::Y, toY}});
        glide.transition = platform::easing::outQuad;
        selectionSlide_ = transitionSP.to(selection_, {glide});
    } else {
        selection_->x = toX;
        selection_->y = toY;
    }
    selectionDrawnFor_ = code;
    selection_->isVisible = true;
    selection_->toFront();
}

}  // namespace sluice::game

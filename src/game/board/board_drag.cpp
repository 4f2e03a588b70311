// Dragging a brick in Play Mode: dragged copies that glide towards the finger in whole-cell
// targets within the movement range, and the drop onto whole cells.

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "game/board/board.h"
#include "game/board/constant.h"

namespace sluice::game {

void Board::playPull() const { mgr_audio.playSound("pull"); }

std::vector<Cell*> Board::getBricks(int code) const {
    std::vector<Cell*> out;
    for (int cx = 1; cx <= Grid::COLUMNS; ++cx) {
        for (int cy = 1; cy <= Grid::ROWS; ++cy) {
            Cell* cell = cellAt(cx, cy);
            if (cell && cell->item == code) out.push_back(cell);
        }
    }
    return out;
}

std::vector<std::unique_ptr<Cell>> Board::copyBricks(int code) {
    std::vector<std::unique_ptr<Cell>> copies;
    for (Cell* cell : getBricks(code)) copies.push_back(makeCell(cell->x, cell->y, code, true, cell->displayTree));
    return copies;
}

void Board::removeBricks(int code) {
    for (Cell* cell : getBricks(code)) cell->resetItem(MapCode(Constant::MAP_ITEM_PATH));
}

MoveRange Board::getBrickMoveRange(const std::vector<std::unique_ptr<Cell>>& copies) const {
    std::vector<PixelPos> centres;
    centres.reserve(copies.size());
    for (const auto& c : copies) centres.push_back(c->centre());
    return game::getBrickMoveRange(grid_, centres);
}

void Board::dragBegan(const platform::TouchEvent& e) {
    // The finger takes over from the keyboard: a held brick lands where it stands.
    clearSelection();
    if (disabled) return;
    touchEnded();
    finishSlide();
    const GridPos at = getMappedPosition(e.x, e.y);
    const MapCode code = getMapItem(at.x, at.y);
    if (!isBrick(code)) {
        isBrickTouched = false;
        return;
    }
    isBrickTouched = true;
    currentBricks = copyBricks(*code);
    removeBricks(*code);
    pathBegin = getDisplayPosition(at.x, at.y);
    // While the brick is dragged its own cells are open path, so it never blocks itself.
    for (auto& copy : currentBricks) {
        const PixelPos c = copy->centre();
        copy->nx = c.x;
        copy->ny = c.y;
        setMapItem(copy->x, copy->y, MapCode(Constant::MAP_ITEM_PATH));
    }
    notify(BoardNotice{NOTICE_PICKED, {}});
}

void Board::dragMoved(const platform::TouchEvent& e) {
    if (!isBrickTouched || currentBricks.empty()) return;
    const GridPos at = getMappedPosition(e.x, e.y);
    pathEnd = getDisplayPosition(at.x, at.y);
    const double dx = pathEnd.x - pathBegin.x, dy = pathEnd.y - pathBegin.y;
    for (auto& copy : currentBricks) {
        const PixelPos home = getDisplayPosition(copy->lastX, copy->lastY);
        copy->nx = home.x + dx;
        copy->ny = home.y + dy;
    }
}

void Board::dragStep() {
    if (!isBrickTouched || currentBricks.empty()) return;
    const MoveRange range = getBrickMoveRange(currentBricks);
    // One axis per copy per frame, horizontal first.
    auto glide = [&](Cell& c, bool horizontal) {
        double& p = horizontal ? c.view->x : c.view->y;
        std::optional<double>& last = horizontal ? c.lastGlideX : c.lastGlideY;
        const double next = horizontal ? glideX(p, c.nx, range) : glideY(p, c.ny, range);
        if (last && *last == next) return false;
        p = next;
        last = next;
        return true;
    };
    for (auto& copy : currentBricks) {
        if (!glide(*copy, true) && !glide(*copy, false)) glide(*copy, true);
    }
}

void Board::touchEnded() {
    if (currentBricks.empty()) return;
    std::vector<std::unique_ptr<Cell>> copies = std::move(currentBricks);
    currentBricks.clear();
    // Every code is stored before the first redraw, so each cell's quarters see the whole brick.
    for (auto& copy : copies) {
        const GridPos at = dropCell(copy->centre());
        copy->x = at.x;
        copy->y = at.y;
        setMapItem(at.x, at.y, MapCode(copy->item));
        copy->clear();
    }
    for (auto& copy : copies) {
        if (Cell* cell = cellAt(copy->x, copy->y)) cell->resetItem(MapCode(copy->item), copy->displayTree);
    }
    // The copies moved together, so the first one's offset is the brick's.
    const Cell& first = *copies.front();
    recordDrop(first.item, {first.x - first.lastX, first.y - first.lastY});
    notify(BoardNotice{NOTICE_DROPPED, {}});
    if (!noCheckClear) checkClear();
}

void Board::recordDrop(int code, GridPos offset) {
    if (!model || (offset.x == 0 && offset.y == 0)) return;
    if (model->drag(code, offset)) return;
    // The model would not take the move (it never should: the board keeps bricks on open
    // path): the board shows what the model holds rather than a state that undo cannot know.
    log.error("board: the model refused the drag of brick", code, "by", offset.x, offset.y);
    showStep(PlayStep{PlayStep::Kind::Drag, movesBetween(grid_, model->current())}, model->current());
}

}  // namespace sluice::game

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
    wantFrames(true);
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
    wantFrames(true);
}

namespace {

std::vector<GlidingCopy> glidingOf(const std::vector<std::unique_ptr<Cell>>& copies) {
    std::vector<GlidingCopy> gliding;
    gliding.reserve(copies.size());
    for (const auto& c : copies) gliding.push_back({{c->view->x, c->view->y}, {c->nx, c->ny}, c->lastGlideX, c->lastGlideY});
    return gliding;
}

}  // namespace

bool Board::dragStep() {
    if (!isBrickTouched || currentBricks.empty()) return false;
    std::vector<GlidingCopy> gliding = glidingOf(currentBricks);
    const bool moved = glideFrame(grid_, gliding);
    for (std::size_t i = 0; i < currentBricks.size(); ++i) {
        Cell& c = *currentBricks[i];
        c.view->x = gliding[i].at.x;
        c.view->y = gliding[i].at.y;
        c.lastGlideX = gliding[i].lastX;
        c.lastGlideY = gliding[i].lastY;
    }
    return moved;
}

void Board::touchEnded() {
    wantFrames(false);
    if (currentBricks.empty()) return;
    std::vector<std::unique_ptr<Cell>> copies = std::move(currentBricks);
    currentBricks.clear();
    // The brick goes on to the finger's last cell as far as its range allows, wherever its copy
    // had got to: the glide is carried to its end at once and only shown, quickly, afterwards.
    std::vector<GlidingCopy> gliding = glidingOf(copies);
    std::vector<PixelPos> path;
    settleGlide(grid_, gliding, &path);
    // Every code is stored before the first redraw, so each cell's quarters see the whole brick.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const GridPos at = dropCell(gliding[i].at);
        copies[i]->x = at.x;
        copies[i]->y = at.y;
        setMapItem(at.x, at.y, MapCode(copies[i]->item));
    }
    // The copies moved together, so the first one's offset is the brick's.
    const Cell& first = *copies.front();
    const int code = first.item;
    const GridPos offset{first.x - first.lastX, first.y - first.lastY};
    showLanding(std::move(copies), std::move(path));
    recordDrop(code, offset);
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

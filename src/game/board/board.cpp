/*
 * Makes and redraws the cells of a board from its grid codes, and routes touches to the drag code
 * or to the owner. grid_ holds the codes and cells_ what is drawn: setMapItem changes the grid
 * alone, so the picture follows only when updateMap or newCell runs. init draws the cells, starts
 * listening and leaves the board disabled, so Play Mode touches have no effect until the owner
 * clears that flag. uninit ends the listening, and the destructor calls it too.
 */
#include "game/board/board.h"

#include <cmath>

#include "game/board/brick_looks.h"
#include "game/board/constant.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/level_file.h"

namespace sluice::game {
namespace {
int gStyle = Board::DEFAULT_STYLE;
}

void Board::setStyle(int style) { gStyle = style; }
int Board::style() { return gStyle; }

// Null comes back when there is neither a parent nor a runtime whose stage could serve as one. The
// new board has no cells until init is called.
Board* GameEngine::new_(platform::Group* parent) const {
    if (!parent) {
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt) return nullptr;
        parent = &rt->stage();
    }
    return parent->add<Board>();
}

Board::Board() {
    platform::Runtime* rt = platform::Runtime::current();
    const double W = rt ? rt->contentWidth() : 640, H = rt ? rt->contentHeight() : 960;
    // Nearly transparent, so the board takes touches anywhere on the screen; it stays behind
    // every cell.
    backdrop_ = add<platform::Rect>(2 * W, 2 * H);
    backdrop_->id = "backdrop";
    backdrop_->alpha = 0.01;
    backdrop_->color = {0, 0, 0, 255};
    grid_.setWidth(0);
    grid_.setHeight(0);
}

Board::~Board() { uninit(); }

bool Board::editMode() const { return mode == Constant::MAP_MODE_EDITMODE; }

void Board::init() {
    imageSheet = loadAtlas();
    updateMap();
    // A second init redraws the cells and disables the board again, but must not add the listeners
    // twice.
    if (!listening_) {
        listening_ = true;
        addTouchListener([this](const platform::TouchEvent& e) { return onTouch(e); });
        if (platform::Runtime* rt = platform::Runtime::current()) {
            frameListener_ = rt->addFrameListener(
                [this](const platform::FrameEvent&) {
                    notify(BoardNotice{NOTICE_FRAME, {}});
                    // When no copy moved, the board stops asking for frames; wantFrames(true) is
                    // needed to start the glide again.
                    if (!dragStep()) wantFrames(false);
                },
                weak_from_this(), false);
        }
    }
    disabled = true;
}

void Board::uninit() {
    // Makes a repeated call harmless, as when the owner calls uninit and the destructor follows.
    if (!listening_) return;
    listening_ = false;
    clearListeners();
    platform::Runtime* rt = platform::Runtime::current();
    if (rt && frameListener_) rt->removeFrameListener(frameListener_);
    frameListener_ = 0;
    if (rt && flowedTimer_) rt->cancelTimer(flowedTimer_);
    flowedTimer_ = 0;
}

void Board::wantFrames(bool want) {
    if (platform::Runtime* rt = platform::Runtime::current(); rt && frameListener_) rt->setWantsFrames(frameListener_, want);
}

void Board::notify(const BoardNotice& notice) {
    if (!onEvent) return;
    auto handler = onEvent;  // the owner may replace it, or tear the board down, while it runs
    handler(notice);
}

bool Board::onTouch(const platform::TouchEvent& e) {
    // Tested before disabled, so the owner receives Edit Mode touches even though init has set
    // that flag.
    if (editMode()) {
        if (onTouchEvent) onTouchEvent(*this, e);
        return true;
    }
    if (disabled) return true;
    switch (e.phase) {
        case platform::TouchPhase::Began: dragBegan(e); break;
        case platform::TouchPhase::Moved: dragMoved(e); break;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled:
            if (isBrickTouched) {
                // The brick lands towards where the finger let go, which a quick flick may
                // never have reported as a move.
                if (e.phase == platform::TouchPhase::Ended) dragMoved(e);
                // A cancelled touch lands the brick as well, but from the last reported move,
                // since its own position is not used.
                playPull();
                touchEnded();
            }
            break;
    }
    return true;
}

void Board::setMapItem(int cx, int cy, MapCode code) { grid_.set(cx, cy, code); }

void Board::setMapItem(int cx, int cy, const Json& code) { setMapItem(cx, cy, MapCode(levelCodeOf(code))); }

// Grid positions count from 1 and the array from 0, so (8, 10) is cells_[7][9]. Null means off the
// grid or not made yet.
Cell* Board::cellAt(int cx, int cy) const {
    if (!Grid::onGrid(cx, cy)) return nullptr;
    return cells_[static_cast<size_t>(cx - 1)][static_cast<size_t>(cy - 1)].get();
}

std::unique_ptr<Cell> Board::makeCell(int cx, int cy, MapCode code, bool hideFloor, std::optional<bool> treeFlag) {
    auto cell = std::make_unique<Cell>();
    cell->parent = this;
    cell->hideFloor = hideFloor;
    cell->view = add<platform::Group>();
    cell->setPosition(cx, cy);
    // Comes last because it draws the cell, which needs the parent, the view, the position and the
    // floor choice set above.
    cell->resetItem(code, treeFlag);  // also lays the floor tile
    return cell;
}

Cell* Board::newCell(int cx, int cy, MapCode code, bool hideFloor, std::optional<bool> treeFlag) {
    if (!Grid::onGrid(cx, cy)) return nullptr;
    auto& slot = cells_[static_cast<size_t>(cx - 1)][static_cast<size_t>(cy - 1)];
    // Destroying a Cell does not remove its view or floor tile, which belong to the display tree,
    // so they are taken off the screen before the slot is overwritten.
    if (slot) slot->clear();
    slot = makeCell(cx, cy, code, hideFloor, treeFlag);
    return slot.get();
}

void Board::refreshLooks() {
    decorationSeed_ = game::decorationSeed(grid_);
    distinctColours_ = distinctColouring(grid_);
}

int Board::distinctIndexOf(int code) const {
    const auto it = distinctColours_.find(code);
    // A code without an assigned colour falls back to its own number as the index.
    return it != distinctColours_.end() ? it->second : code;
}

platform::Color Board::distinctColourOf(int code) const { return distinctColour(distinctIndexOf(code)); }

void Board::updateMap() {
    // The stage maker changes the grid cell by cell: colour its bricks as they stand now.
    if (editMode()) distinctColours_ = distinctColouring(grid_);
    for (int cx = 1; cx <= Grid::COLUMNS; ++cx) {
        for (int cy = 1; cy <= Grid::ROWS; ++cy) {
            if (Cell* cell = cellAt(cx, cy)) {
                // A cell made earlier is redrawn in place, so pointers obtained from cellAt stay
                // valid, whereas newCell would destroy the old object. After the first pass all 80
                // cells exist and this branch is the one taken.
                cell->resetItem(grid_.get(cx, cy));
            } else {
                newCell(cx, cy, grid_.get(cx, cy));
            }
        }
    }
}

}  // namespace sluice::game

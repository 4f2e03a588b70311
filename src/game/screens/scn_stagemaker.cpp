#include "game/screens/scn_stagemaker.h"

#include <cstdio>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/popup/pop_input.h"
#include "common/toolkit/file_names.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "game/flow/brick_prompt.h"
#include "game/flow/item_names.h"
#include "game/flow/screen_names.h"
#include "game/screens/board_placement.h"
#include "game/screens/season_backdrop.h"
#include "platform/alert/alert_manager.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

ScnStageMaker::ScnStageMaker() = default;
ScnStageMaker::~ScnStageMaker() = default;

void ScnStageMaker::onCreate(const std::any& params) {
    root_ = mgr_tui.loadtuiInto(view(), "scn_stagemaker.tui", [this](const TuiEvent& e) { return onButton(e); }, "scn_stagemaker");
    if (!root_) return;
    lblMode_ = tui_all(*root_, "lblMode");
    lblItem_ = tui_all(*root_, "lblItem");
    showSeasonBackdrop(*root_);  // the board is drawn in the style last played
    lblPaint_ = tui_all(*root_, "lblPaint");
    lblCheck_ = tui_all(*root_, "lblCheck");
    if (auto* button = tui_all(*root_, "btnCheck")) checkLabel_ = tui_all(*button, "lbl");

    // The layer sits at the screen origin (top-left reference): the board's touches arrive in
    // screen coordinates.
    auto* layer = dynamic_cast<platform::Group*>(tui_all(*root_, "layerGE"));
    ge = gameengine.new_(layer ? layer : &view());
    ge->init();
    ge->noCheckClear = true;
    ge->disabled = false;
    ge->mode = std::string(Constant::MAP_MODE_EDITMODE);
    ge->onTouchEvent = [this](Board&, const platform::TouchEvent& e) { paint(e); };
    currentItem_ = Constant::MAP_ITEM_NULL;
    saved_ = ge->grid();
    restore(params);
    updateView();
}

void ScnStageMaker::restore(const std::any& params) {
    // Back from a test play: the board and its editing as they were when the test began.
    const auto* back = std::any_cast<StageMakerParams>(&params);
    if (!back) return;
    showBoard(back->board);
    if (back->mode == Constant::MAP_MODE_PLAYMODE) ge->mode = std::string(Constant::MAP_MODE_PLAYMODE);
    currentItem_ = back->currentItem;
    saved_ = back->saved;
}

void ScnStageMaker::showBoard(const Grid& board) {
    // Cell by cell onto the board as it starts, so cells that never had a code stay without one.
    for (int x = 1; x <= Grid::COLUMNS; ++x)
        for (int y = 1; y <= Grid::ROWS; ++y) ge->setMapItem(x, y, board.get(x, y));
    ge->setMapWidth(board.width());
    ge->setMapHeight(board.height());
}

void ScnStageMaker::onDestroy() {
    // A check still running is abandoned; its result never arrives.
    stopCheck();
    if (leaveAlert_ && platform::Runtime::current()) platform::Runtime::current()->alerts().cancel(leaveAlert_);
    leaveAlert_ = 0;
    if (ge) {
        ge->onTouchEvent = nullptr;
        ge->uninit();
    }
    releaseLayout(root_);
    lblMode_ = lblItem_ = lblPaint_ = lblCheck_ = checkLabel_ = nullptr;
    ge = nullptr;
}

void ScnStageMaker::updateView() {
    if (!ge) return;
    redrawAndPlaceBoard(*ge);
    if (lblMode_) tui_setText(*lblMode_, ge->mode);
    if (lblItem_) tui_setText(*lblItem_, "current item:" + std::to_string(currentItem_));
    if (lblPaint_) tui_setText(*lblPaint_, ge->editMode() ? "Tap paints: " + itemName(currentItem_) : std::string("Drag bricks to try"));
    showCheckState();
}

void ScnStageMaker::paint(const platform::TouchEvent& e) {
    // Only where a touch ends: a drag paints the one cell it ends on.
    if (e.phase != platform::TouchPhase::Ended && e.phase != platform::TouchPhase::Cancelled) return;
    const GridPos cell = ge->getMappedPosition(e.x, e.y);
    ge->setMapItem(cell.x, cell.y, MapCode(currentItem_));
    updateView();
}

bool ScnStageMaker::onButton(const TuiEvent& e) {
    if (e.source == TuiEventSource::Button && e.is(platform::TouchPhase::Ended) && e.target) {
        mgr_audio.playSound("click");
        onButtonPressed(e.target->id);
        updateView();
    }
    // Every touch counts as handled: the panels keep touches off the board behind them.
    return true;
}

void ScnStageMaker::onButtonPressed(const std::string& id) {
    if (id == "btnSetWInc") ge->setMapWidth(ge->getMapWidth() + 1);
    else if (id == "btnSetWDec") ge->setMapWidth(ge->getMapWidth() - 1);
    else if (id == "btnSetHInc") ge->setMapHeight(ge->getMapHeight() + 1);
    else if (id == "btnSetHDec") ge->setMapHeight(ge->getMapHeight() - 1);
    else if (id == "btnMode") {
        ge->mode = std::string(ge->editMode() ? Constant::MAP_MODE_PLAYMODE : Constant::MAP_MODE_EDITMODE);
    } else if (id == "btnItemNull") currentItem_ = Constant::MAP_ITEM_NULL;
    else if (id == "btnItemPath") currentItem_ = Constant::MAP_ITEM_PATH;
    else if (id == "btnItemDoor") currentItem_ = Constant::MAP_ITEM_DOOR;
    else if (id == "btnItemBrick") askBrickId([this](int code) { setCurrentItem(code); });
    else if (id == "btnItem") openItemPicker();
    else if (id == "btnSave") showTextPrompt({"Save", "Enter id to save.", [this](const std::string& text) { saveAs(text); }});
    else if (id == "btnLoad") showTextPrompt({"Load", "Enter id to load.", [this](const std::string& text) { loadFrom(text); }});
    else if (id == "btnNew") {
        // A new board has nothing to lose.
        ge->clear();
        saved_ = ge->grid();
    } else if (id == "btnBack") leave();
    else if (id == "btnCheck") check();
    else if (id == "btnTest") testPlay();
    else if (id == "btnExport") exportCode();
    else if (id == "btnImport") askForCode();
}

void ScnStageMaker::openItemPicker() {
    ItemPickerParams params{.ge = ge, .onItemSelect = [this](int code) { setCurrentItem(code); }};
    mgr_popup.show(POP_ITEMPICKER,
                   ShowOptions{.params = std::move(params), .time = 300, .bgalpha = 0.9, .effect = "crossfade", .isModal = true});
}

void ScnStageMaker::setCurrentItem(int code) {
    currentItem_ = code;
    updateView();
}

void ScnStageMaker::saveAs(const std::string& id) {
    // The id names a file in the boards folder: refuse anything but a plain file name here, so
    // the player hears why.
    if (!isPlainFileName(id)) {
        mgr_tui.showTip(TIP_BAD_ID);
        return;
    }
    if (!ge->save(id)) {
        mgr_tui.showTip(TIP_SAVE_FAILED);
        return;
    }
    saved_ = ge->grid();
    std::puts("stage saved.");
    std::fflush(stdout);
    mgr_tui.showTip(TIP_SAVED);
    updateView();
}

void ScnStageMaker::loadFrom(const std::string& id) {
    // A refused id or a failed load leaves the board as it was: a typing slip must not wipe the
    // work. In Play Mode the id names a level file among the resources, so the same rule keeps
    // it inside.
    if (!isPlainFileName(id)) {
        mgr_tui.showTip(TIP_BAD_ID);
        return;
    }
    if (!ge->loadFresh(id)) {
        mgr_tui.showTip(TIP_NOT_FOUND);
        return;
    }
    saved_ = ge->grid();
    updateView();
}

bool ScnStageMaker::hasUnsavedChanges() const { return ge && ge->grid() != saved_; }

}  // namespace sluice::game

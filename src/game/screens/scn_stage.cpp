/*
 * Lays the stage pages out in a horizontal slider and routes touches, keys and the wheel to page
 * turns, the level picker or the way back. The slider's page events drive the dots and the
 * previous and next buttons, so these follow a turn whatever started it. Most methods do nothing
 * while slider_ is null, which is how a layout that failed to load is borne. levelPickerShowing_,
 * set and cleared by the overlay callbacks, hides the page buttons and blocks turns while a popup
 * is up.
 */
#include "game/screens/scn_stage.h"

#include <cmath>

#include "common/audio/mgr_audio.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/popup/button_focus.h"
#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "common/widgets/ui_slide.h"
#include "game/flow/change_screen.h"
#include "game/flow/screen_names.h"
#include "game/flow/stage_text.h"
#include "game/progress/mgr_game.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"

namespace sluice::game {

namespace {

// Visibility and enabling change together, so a hidden button does not stay enabled. A button
// absent from the layout is passed over.
void showButton(platform::PushButton* button, bool shown) {
    if (!button) return;
    button->isVisible = shown;
    button->setEnabled(shown);
}

}  // namespace

void ScnStage::onCreate(const std::any& params) {
    root_ = mgr_tui.loadtuiInto(view(), "scn_stage.tui", [this](const TuiEvent& e) { return onTouch(e); }, "scn_stage");
    if (!root_) return;
    btnPrev_ = tui_find<platform::PushButton>(*root_, "btnPrev");
    btnNext_ = tui_find<platform::PushButton>(*root_, "btnNext");

    auto* layerSlide = dynamic_cast<platform::Group*>(tui_all(*root_, "layerSlide"));
    SlideViewOptions options;
    options.width = PAGE_WIDTH;
    options.height = PAGE_HEIGHT;
    // One page width for each stage: five pages of 640 give 3200.
    options.scrollWidth = PAGE_WIDTH * Constant::STAGE_COUNT;
    options.scrollHeight = PAGE_HEIGHT;
    options.verticalScrollDisabled = true;
    options.hideBackground = true;
    options.onUIEvent = [this](const PageEvent& e) {
        showPageDots(e.x);
        setPageButtons();
    };
    auto slider = newSlideView(std::move(options));
    if (!layerSlide || !slider) {
        log.error("scn_stage: no page slider (layerSlide missing from scn_stage.tui?)");
        return;
    }
    // The plain pointer is kept before ownership moves to the layer. buildPage needs it for the
    // page width and the content group, so the pages come after this.
    slider_ = slider.get();
    layerSlide->insert(std::move(slider));
    slider_->updatePageContent();

    for (int stage = 1; stage <= Constant::STAGE_COUNT; ++stage) buildPage(stage);

    // Pages count from 1, and time 0 asks for a jump without animation.
    slider_->scrollToPage({.x = mgr_game.getLastStagePage(), .y = 1, .time = 0});

    // The pointer form of any_cast gives null for empty or other params, so a plain visit leaves
    // showLevel_ false. The picker itself waits for onOverlayEnded.
    if (const auto* p = std::any_cast<StageSceneParams>(&params); p && p->showLevel) showLevel_ = true;
}

void ScnStage::buildPage(int stage) {
    if (pages_.at(stage)) return;
    platform::DisplayObject* page = mgr_tui.loadtui("scn_stage_page.tui", [this](const TuiEvent& e) { return onTouch(e); });
    if (!page) {
        log.error("scn_stage: the layout scn_stage_page.tui cannot be built");
        return;
    }
    pages_.set(stage, page);
    if (auto* title = tui_all(*page, "lblStage")) tui_setText(*title, stageTitle(stage));
    showStageCounts(*page, stage);

    if (auto* icon = dynamic_cast<platform::Group*>(tui_all(*page, "layerIcon"))) {
        if (auto* placeholder = tui_all(*icon, "img")) tui_removeSelf(*placeholder);
        const std::string picture = "images/stage_" + std::to_string(stage) + ".png";
        if (platform::Image* image = mgr_res.newImage(picture, icon)) {
            image->x = 0;
            image->y = 0;
        } else {
            log.error("scn_stage: the stage picture", picture, "is missing");
        }
    }

    // Stage 1 sits at 0 and stage 3 two page widths to the right.
    page->x = (stage - 1) * slider_->paginationWidth;
    page->y = 0;
    if (auto* group = page->asGroup()) {
        // Nearly invisible, but it makes the whole page something a drag can start on.
        auto touchArea = std::make_shared<platform::Rect>(slider_->paginationWidth, PAGE_HEIGHT);
        touchArea->x = slider_->paginationWidth / 2;
        touchArea->y = PAGE_HEIGHT / 2;
        touchArea->color = platform::Color{0, 0, 0, 0};
        // The colour is fully transparent, so hit testing is asked for explicitly.
        touchArea->isHitTestable = true;
        group->insert(0, std::move(touchArea));
    }
    slider_->content().insert(page);
}

// An end of the row hides its button: on page 1 there is no page at -1, so btnPrev_ goes.
void ScnStage::setPageButtons() {
    if (!slider_) return;
    showButton(btnPrev_, !levelPickerShowing_ && slider_->canScrollPageDelta(-1, 0));
    showButton(btnNext_, !levelPickerShowing_ && slider_->canScrollPageDelta(1, 0));
}

void ScnStage::showPageDots(int page) {
    if (!root_) return;
    for (int i = 1; i <= Constant::STAGE_COUNT; ++i) {
        platform::DisplayObject* dot = tui_all(*root_, "sprDot" + std::to_string(i));
        if (!dot) continue;
        const bool current = i == page;
        dot->alpha = current ? 1 : 0.45;
        dot->xScale = dot->yScale = current ? 1.3 : 1;
    }
}

bool ScnStage::onTouch(const TuiEvent& e) {
    if (!e.target || !slider_) return true;
    // Only sideways travel counts, and it must exceed the limit: from x 100, 110 is still a press
    // and 111 a drag.
    if (e.is(platform::TouchPhase::Moved) && std::abs(e.x - e.xStart) > HANDOVER_DISTANCE) {
        // The drag turns the pages; the button it began on gets a cancelled phase.
        slider_->takeFocus(e.touch());
        return true;
    }
    if (!e.is(platform::TouchPhase::Ended) || leaving_) return true;
    const std::string& id = e.target->id;
    // leaving_ is set only when crossFadeTo reports success, so a refused change leaves the button
    // usable.
    if (id == "btnBack") {
        mgr_audio.playSound("click");
        // The cross-fade keeps this screen on show for a while: one way out is enough.
        if (crossFadeTo("scn_stage", SCN_MAINMENU)) leaving_ = true;
    } else if (id == "btnPrev" || id == "btnNext") {
        turnPage(id == "btnPrev" ? -1 : 1);
    } else if (id == "btnStage") {
        mgr_audio.playSound("click");
        // The pages share one layout and thus the id btnStage, so the button's parent tells the
        // stage. A result of 0 means no page and opens nothing.
        if (const int stage = pages_.numberOf(e.target->parent())) openLevelPicker(stage, PICKER_MS);
    }
    return true;
}

void ScnStage::turnPage(int delta) {
    // Keys and the wheel arrive here without passing the page buttons, so their hidden state alone
    // would not stop a turn.
    if (!slider_ || leaving_ || levelPickerShowing_ || !slider_->canScrollPageDelta(delta, 0)) return;
    // Read before the scroll starts, so the result does not depend on when the slider updates
    // xPageNum.
    const int target = slider_->xPageNum + delta;
    mgr_audio.playSound("click");
    slider_->scrollPageDelta(delta, 0, TURN_MS);
    // A focus on a page's button moves on with the pages.
    platform::DisplayObject* focused = focusedButton();
    if (focused && focused->id == "btnStage") {
        if (platform::DisplayObject* page = pages_.at(target)) focusButton(tui_all(*page, "btnStage"));
    }
}

// A page key counts as handled even when there is no page that way.
bool ScnStage::onKey(const platform::KeyEvent& e) {
    using platform::Key;
    if (e.is(Key::Left) || e.is(Key::PageUp)) turnPage(-1);
    else if (e.is(Key::Right) || e.is(Key::PageDown)) turnPage(1);
    else return false;
    return true;
}

bool ScnStage::onWheel(double dx, double dy) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return false;
    // A wheel that spins on, or a touchpad's stream of small turns, turns one page at a time.
    if (rt->now() < wheelTurningUntil_) return true;
    // The larger axis wins, with dy negated so that both count forward as positive. Three turns of
    // dy -0.4 add up to 0.4, 0.8 and 1.2, and the third turns to the next page.
    wheelTurn_ += std::abs(dx) > std::abs(dy) ? dx : -dy;
    if (std::abs(wheelTurn_) < 1) return true;
    turnPage(wheelTurn_ > 0 ? 1 : -1);
    // The rest, 0.2 in that example, is dropped, so each turn starts from nothing.
    wheelTurn_ = 0;
    wheelTurningUntil_ = rt->now() + TURN_MS;
    return true;
}

void ScnStage::openLevelPicker(int stage, double time) {
    mgr_popup.show(POP_LEVEL, ShowOptions{.params = LevelPickerParams{.stage = stage},
                                          .time = time,
                                          .bgalpha = 0.5,
                                          .effect = "fromTop",
                                          .isModal = true});
}

// The popup's name is ignored: any popup reported here blocks page turns until onOverlayEnded.
void ScnStage::onOverlayBegan(const std::string& /*popupName*/) {
    showButton(btnPrev_, false);
    showButton(btnNext_, false);
    levelPickerShowing_ = true;
}

void ScnStage::onOverlayEnded(const std::string& /*popupName*/) {
    levelPickerShowing_ = false;
    setPageButtons();
    if (showLevel_) {
        // Cleared before the picker opens, or closing that picker would open it again.
        showLevel_ = false;
        // A picker that opens hides the page buttons again through onOverlayBegan.
        openLevelPicker(mgr_game.getLastStagePage(), PICKER_RETURN_MS);
    }
}

// Needs the slider, so it has to come before onDestroy clears the pointer.
void ScnStage::onExit() {
    if (slider_) mgr_game.setLastStagePage(slider_->xPageNum);
}

// The slider, buttons and pages all belong to the layout, so the pointers to them are dropped
// along with it.
void ScnStage::onDestroy() {
    releaseLayout(root_);
    slider_ = nullptr;
    btnPrev_ = btnNext_ = nullptr;
    pages_.clear();
}

}  // namespace sluice::game

/*
 * Runs one visit to a level: it builds the layout and the board, then lets the board's notices
 * move the attempt through its phases. A loaded level leads to onLoaded, which makes a new play
 * model and plays the start signal; when that ends, the board takes touches and the clock starts.
 * A clear stops the clock and records the result, and the later flowed notice shows the sign,
 * whose end opens the popup. restart and loadNext go round again through loadLevel. The clock
 * follows phase_, overlays_ and suspended_, so a change to one of them needs updateClock.
 */
#include "game/screens/scn_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/social/mgr_gamenetworks.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/constant.h"
#include "game/flow/change_screen.h"
#include "game/flow/level_text.h"
#include "game/progress/mgr_game.h"
#include "game/progress/mgr_par.h"
#include "game/progress/records.h"
#include "game/screens/board_placement.h"
#include "game/screens/clear_sign_place.h"
#include "game/screens/season_backdrop.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"
#include "rules/levels/level_file.h"

namespace sluice::game {

using platform::TweenProperty;

namespace {

// Pops the object in from nothing to the given scale; the start signal and the clear sign share
// the opening.
std::vector<TransitionStep> popInSteps(double scale = 1) {
    // Grows past the final scale to 1.2 times it, settles back, then holds for 600 with an empty
    // step; callers append their own way of fading out.
    return {
        sequenceStep(0, {{TweenProperty::Alpha, 0}, {TweenProperty::XScale, 0.1 * scale}, {TweenProperty::YScale, 0.1 * scale}}),
        sequenceStep(300, {{TweenProperty::Alpha, 1}, {TweenProperty::XScale, 1.2 * scale}, {TweenProperty::YScale, 1.2 * scale}}),
        sequenceStep(50, {{TweenProperty::XScale, scale}, {TweenProperty::YScale, scale}}),
        sequenceStep(600),
    };
}

ShowOptions gamePopupOptions(GamePopupParams params) {
    return ShowOptions{.params = params, .time = 200, .bgalpha = 0.8, .effect = "fromTop", .isModal = true};
}

void setVisible(platform::DisplayObject* object, bool visible) {
    if (object) object->isVisible = visible;
}

}  // namespace

void ScnGame::onCreate(const std::any& params) {
    root_ = mgr_tui.loadtuiInto(view(), "scn_game.tui", [this](const TuiEvent& e) { return onButton(e); }, "scn_game");
    if (!root_) return;
    lblTitle_ = tui_all(*root_, "lblTitle");
    lblTimer_ = tui_all(*root_, "lblTimer");
    lblDrags_ = tui_all(*root_, "lblDrags");
    lblPar_ = tui_all(*root_, "lblPar");
    sprGo_ = tui_all(*root_, "spr_go");
    sprClear_ = tui_all(*root_, "spr_clear");
    sprTips_ = tui_all(*root_, "sprTips");
    sprHand_ = tui_all(*root_, "sprHand");
    btnPause_ = tui_all(*root_, "btnPause");
    btnUndo_ = dynamic_cast<platform::PushButton*>(tui_all(*root_, "btnUndo"));
    btnRedo_ = dynamic_cast<platform::PushButton*>(tui_all(*root_, "btnRedo"));
    btnHint_ = dynamic_cast<platform::PushButton*>(tui_all(*root_, "btnHint"));
    setVisible(sprGo_, false);
    setVisible(sprClear_, false);

    auto* layer = dynamic_cast<platform::Group*>(tui_all(*root_, "layerGE"));
    ge = gameengine.new_(layer ? layer : &view());
    ge->init();
    // Set before loadLevel, because the loaded notice is what leads to onLoaded and the attempt's
    // model.
    ge->onEvent = [this](const BoardNotice& notice) { onBoardNotice(notice); };
    // Hints lie above the board, in a layer of their own.
    auto* hintLayer = (layer ? layer : &view())->add<platform::Group>();
    hintLayer->id = "layerHints";
    hints_ = std::make_unique<HintPresenter>(*ge, *hintLayer, tui_all(*root_, "sprHintThinking"));

    // Other or empty parameters leave the defaults: stage 1, level 1, no trial. Indexes count from
    // 1, so a stage of 0 is raised to 1.
    if (const auto* p = std::any_cast<GameSceneParams>(&params)) {
        stageIdx = std::clamp(p->stageIdx, 1, Constant::STAGE_COUNT);
        levelIdx = std::clamp(p->levelIdx, 1, Constant::LEVEL_COUNT);
        trial_ = p->trial;
    }
    if (lblTitle_) tui_setText(*lblTitle_, title());

    if (platform::hasCurrent()) {
        systemListener_ = platform::current().addSystemListener([this](platform::SystemEvent event) {
            // Suspend and Resume both end in updateClock, so time spent in the background is not
            // counted as play.
            if (event != platform::SystemEvent::Suspend && event != platform::SystemEvent::Resume) return;
            suspended_ = event == platform::SystemEvent::Suspend;
            updateClock();
        });
    }

    ge->mode = std::string(Constant::MAP_MODE_PLAYMODE);
    loadLevel();
    place();

    if (lblTimer_) {
        timerPulse_ = transitionSP.to(
            lblTimer_,
            {
                sequenceStep(5000),
                sequenceStep(300, {{TweenProperty::XScale, 1.5}, {TweenProperty::YScale, 1.5}, {TweenProperty::Rotation, 10}}),
                sequenceStep(200, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}, {TweenProperty::Rotation, 0}}),
            },
            {}, true);
    }
    setVisible(tui_all(*root_, "bgTimer"), false);
}

// Transitions, timers and the system listener go first, since their callbacks use this screen.
// This also runs after an onCreate that stopped early, hence the test of ge.
void ScnGame::onDestroy() {
    for (auto* handle : {&timerPulse_, &handSweep_, &goSign_, &clearSign_}) {
        transitionSP.cancel(*handle);
        handle->reset();
    }
    cancelTimer(clockTimer_);
    cancelTimer(holdTimer_);
    if (systemListener_ && platform::hasCurrent()) platform::current().removeSystemListener(systemListener_);
    systemListener_ = 0;
    session_.release();
    // The presenter was built on a reference to the board, so it goes before the board does.
    hints_.reset();
    if (ge) {
        // The board still points at model_ and calls this screen; both links are cut before
        // uninit, so nothing it does while closing reaches them.
        ge->onEvent = nullptr;
        ge->model = nullptr;
        ge->uninit();
    }
    releaseLayout(root_);
    ge = nullptr;
    btnUndo_ = btnRedo_ = btnHint_ = nullptr;
}

bool ScnGame::isCurrent() const {
    platform::Runtime* rt = platform::Runtime::current();
    return rt && rt->scenes().current() == this;
}

// Popups are counted, not flagged: with two open, closing one leaves overlays_ at 1 and the clock
// stopped.
void ScnGame::onOverlayBegan(const std::string&) {
    ++overlays_;
    if (hints_) hints_->dismiss();
    updateClock();
}

void ScnGame::onOverlayEnded(const std::string&) {
    overlays_ = std::max(0, overlays_ - 1);
    updateClock();
}

bool ScnGame::onButton(const TuiEvent& e) {
    if (!e.target) return true;
    const std::string& id = e.target->id;
    // Undo gets the other touch phases too, because a long hold resets; the remaining buttons act
    // on Ended alone.
    if (id == "btnUndo") {
        onUndoButton(e);
    } else if (!e.is(platform::TouchPhase::Ended)) {
        return true;
    } else if (id == "btnPause") {
        openPause();
    } else if (id == "btnRedo") {
        redo();
    } else if (id == "btnHint") {
        showHint();
    }
    return true;
}

void ScnGame::openPause() {
    mgr_audio.playSound("click");
    mgr_popup.show(POP_PAUSE, gamePopupOptions({.session = session_.handle()}));
}

void ScnGame::onBoardNotice(const BoardNotice& notice) {
    if (notice.name == NOTICE_LOADED) {
        onLoaded();
    } else if (notice.name == NOTICE_CLEARED) {
        onCleared(notice);
    } else if (notice.name == NOTICE_FLOWED) {
        showClearSign();
    } else if (notice.name == NOTICE_PICKED) {
        if (hints_) hints_->onPicked();
        // canStep is false while a brick is held, so the bar's buttons dim at a pick and recover
        // at a drop.
        refreshBar();
    } else if (notice.name == NOTICE_DROPPED) {
        if (hints_) hints_->onDropped(model_);
        refreshBar();
    }
}

std::string ScnGame::title() const { return sessionTitle(*this); }

void ScnGame::leave() {
    // Only a trial is left this way; the popups take a level back to its picker themselves.
    if (!trial_) return;
    changeScreen("scn_game", SCN_STAGEMAKER,
                 {.effect = platform::SceneEffect::CrossFade, .time = MENU_CROSSFADE_MS, .params = trial_->back});
}

void ScnGame::loadLevel() {
    // A trial keeps the maker's style, and its backdrop with it.
    if (!trial_) Board::setStyle(stageIdx);
    if (root_) showSeasonBackdrop(*root_);
    if (trial_) {
        // The maker's board as it stood when the test began.
        if (!ge->applyLevel(levelToJson(trial_->back.board))) log.error("scn_game: the trial board cannot be loaded");
        return;
    }
    const auto id = mgr_game.getLevelID(stageIdx, levelIdx);
    if (!id || !ge->load(std::to_string(*id))) log.error("scn_game: level", stageIdx, levelIdx, "cannot be loaded");
}

void ScnGame::place() { redrawAndPlaceBoard(*ge); }

void ScnGame::showTutorial(bool show) {
    setVisible(sprTips_, show);
    setVisible(sprHand_, show);
    transitionSP.cancel(handSweep_);
    handSweep_.reset();
    if (!show || !sprHand_) return;
    // The resting place is read once, before the first sweep moves the hand; reading it again
    // later would let the position drift.
    if (!handOrgX_) {
        handOrgX_ = sprHand_->x;
        handOrgY_ = sprHand_->y;
    }
    const double orgX = *handOrgX_, orgY = *handOrgY_;
    sprHand_->x = orgX - 30;
    sprHand_->y = orgY + 40;
    // With orgX at 200 the hand fades in at 70, sweeps right to 300 and fades out there.
    handSweep_ = transitionSP.to(sprHand_,
                                 {
                                     sequenceStep(0, {{TweenProperty::X, orgX - 130}, {TweenProperty::Alpha, 0}}),
                                     sequenceStep(200, {{TweenProperty::Alpha, 1}}),
                                     sequenceStep(1500, {{TweenProperty::X, orgX + 100}}),
                                     sequenceStep(200, {{TweenProperty::Alpha, 0}}),
                                 },
                                 {}, true);
}

void ScnGame::onLoaded() {
    // A new attempt at the level as loaded; its drags go to the model from now on.
    const auto id = mgr_game.getLevelID(stageIdx, levelIdx);
    // A trial brings its own par; a level's is looked up by id, and with no id there is no par, so
    // the bar hides the label.
    model_ = PlayModel(ge->grid(), trial_ ? trial_->par : id ? mgr_par.getPar(*id) : std::nullopt);
    ge->model = &model_;
    if (hints_) hints_->reset();
    phase_ = Phase::Starting;
    // A hold on undo begun in the last attempt must not reset this one.
    cancelTimer(holdTimer_);
    updateClock();

    showTutorial(!trial_ && stageIdx == 1 && levelIdx == 1);
    if (playingWithKeys_) ge->selectNext(1);
    mgr_audio.playSound("pull");
    // Turned off until onStartSignalEnded, which runs when the sign's steps finish, or at once
    // when there is no sign.
    ge->disabled = true;
    // A restart during the signal would otherwise let the old sign's callback end the new one
    // early.
    transitionSP.cancel(goSign_);
    if (sprGo_) {
        sprGo_->isVisible = true;
        auto steps = popInSteps();
        steps.push_back(sequenceStep(400, {{TweenProperty::Alpha, 0}}));
        goSign_ = transitionSP.to(sprGo_, std::move(steps), [this] { onStartSignalEnded(); });
    } else {
        onStartSignalEnded();
    }
    setVisible(btnPause_, true);
    refreshBar();
}

void ScnGame::onStartSignalEnded() {
    if (!ge) return;
    ge->disabled = false;
    phase_ = Phase::Playing;
    updateClock();
    // Needed after the phase change: canStep is true only in Playing, so the buttons come alive
    // here.
    refreshBar();
}

void ScnGame::onCleared(const BoardNotice& notice) {
    std::string waters;
    for (const auto& p : notice.paths) waters += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    log.debug("cleared, water:", waters);
    showTutorial(false);
    if (hints_) hints_->dismiss();
    ge->disabled = true;
    setVisible(btnPause_, false);
    transitionSP.cancel(timerPulse_);
    timerPulse_.reset();

    // The clear is the game's to record, from the attempt, before any popup opens: the clear
    // popup only shows what was kept, and a popup that cannot be built loses nothing.
    model_.finish(now());
    phase_ = Phase::Cleared;
    // Must follow the phase change, which is what stops the clock.
    updateClock();
    refreshBar();
    // The cap keeps the value within int before the cast: a count of 3,000,000,000 becomes
    // 1,000,000,000.
    const int seconds = static_cast<int>(std::min<long long>(playSeconds(), 1'000'000'000));
    cleared_ = GamePopupParams{
        .session = session_.handle(), .time = seconds, .drags = model_.drags(), .par = model_.par(), .hints = model_.hintsUsed()};
    if (trial_) {
        // A test of a board being made: nothing to keep, every clear a first one.
        cleared_.record = {.firstClear = true, .time = {}, .previousFewest = {}, .fewerDrags = false, .perfect = model_.perfect()};
    } else {
        if (const auto record =
                mgr_game.recordClear(stageIdx, levelIdx, {.seconds = seconds, .drags = model_.drags(), .perfect = model_.perfect()})) {
            cleared_.record = *record;
        }
        mgr_gamenetworks.setScore(mgr_game.getStarsCount());
    }

    // The sign waits for the water to reach the top door (the board's "flowed").
    transitionSP.cancel(clearSign_);
}

void ScnGame::showClearSign() {
    // A flowed notice that comes after a restart or a move to the next level finds phase_ at
    // Starting or Playing and is dropped.
    if (phase_ != Phase::Cleared) return;
    const auto openClearPopup = [this] { mgr_popup.show(POP_CLEAR, gamePopupOptions(cleared_)); };
    transitionSP.cancel(clearSign_);
    if (!sprClear_) {
        openClearPopup();
        return;
    }
    const double scale = placeClearSignAwayFromWater();
    sprClear_->isVisible = true;
    // The steps are built around the chosen scale: at 0.85 the sign overshoots to 1.02 before it
    // settles.
    auto steps = popInSteps(scale);
    steps.push_back(
        sequenceStep(800, {{TweenProperty::Alpha, 0}, {TweenProperty::XScale, 0.1 * scale}, {TweenProperty::YScale, 0.1 * scale}}));
    clearSign_ = transitionSP.to(sprClear_, std::move(steps), openClearPopup);
}

double ScnGame::placeClearSignAwayFromWater() {
    platform::Group* layer = sprClear_->parent();
    if (!layer || !ge) return 1;
    // Remembered at the first call, as the lines below move the sign; later clears then measure
    // from the layout's place and not from the last one.
    if (!signHome_) signHome_ = platform::Vec2{sprClear_->x, sprClear_->y};
    const platform::Vec2 home = layer->localToContent(signHome_->x, signHome_->y);
    platform::Runtime* rt = platform::Runtime::current();
    platform::Bounds area = platform::Bounds::of(0, 0, rt ? rt->contentWidth() : 640, rt ? rt->contentHeight() : 960);
    // The area starts beneath the bar, to keep the sign off it: a bar ending at 80 gives a yMin of
    // 80.
    if (const auto* bar = tui_all(*root_, "sprBar")) area.yMin = std::max(area.yMin, bar->contentBounds().yMax);
    // The sign's size on the screen at scale 1, through the layout's own scale.
    const platform::Vec2 a = layer->localToContent(0, 0), b = layer->localToContent(sprClear_->width(), sprClear_->height());
    // The difference of two mapped corners drops the layer's offset and keeps its scale: corners
    // at 10 and 110 give a width of 100. The absolute value covers a mirrored layer.
    const SignPlace place = placeClearSign({std::abs(b.x - a.x), std::abs(b.y - a.y)}, area, ge->waterBounds(), home);
    platform::Vec2 local;
    // When the point cannot be mapped back, the sign stays where it was, still at the chosen
    // scale.
    if (layer->contentToLocal(place.centre.x, place.centre.y, local)) {
        sprClear_->x = local.x;
        sprClear_->y = local.y;
    }
    return place.scale;
}

// The sign is cancelled first, as its end would open the clear popup over the new attempt.
void ScnGame::restart() {
    transitionSP.cancel(clearSign_);
    setVisible(sprClear_, false);
    ge->clear();
    loadLevel();
    place();
}

bool ScnGame::loadNext() {
    if (trial_) {
        leave();
        return true;
    }
    const LevelRef next = nextLevelAfter(stageIdx, levelIdx);
    // The stage page is updated only when the stage changes, as in going on from the last level of
    // a stage.
    if (next.stage != stageIdx) mgr_game.setLastStagePage(next.stage);
    stageIdx = next.stage;
    levelIdx = next.level;
    if (lblTitle_) tui_setText(*lblTitle_, title());
    transitionSP.cancel(clearSign_);
    setVisible(sprClear_, false);
    ge->clear();
    loadLevel();
    place();
    return true;
}

}  // namespace sluice::game

#include "game/screens/scn_game.h"

#include <algorithm>
#include <string>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/constant.h"
#include "game/flow/level_text.h"
#include "game/flow/screen_names.h"
#include "game/progress/mgr_game.h"
#include "game/screens/board_placement.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

using platform::TweenProperty;

namespace {

// Pops the object in from nothing; the start signal and the clear sign share the opening.
std::vector<TransitionStep> popInSteps() {
    return {
        sequenceStep(0, {{TweenProperty::Alpha, 0}, {TweenProperty::XScale, 0.1}, {TweenProperty::YScale, 0.1}}),
        sequenceStep(300, {{TweenProperty::Alpha, 1}, {TweenProperty::XScale, 1.2}, {TweenProperty::YScale, 1.2}}),
        sequenceStep(50, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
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
    sprGo_ = tui_all(*root_, "spr_go");
    sprClear_ = tui_all(*root_, "spr_clear");
    sprTips_ = tui_all(*root_, "sprTips");
    sprHand_ = tui_all(*root_, "sprHand");
    btnPause_ = tui_all(*root_, "btnPause");
    setVisible(sprGo_, false);
    setVisible(sprClear_, false);

    auto* layer = dynamic_cast<platform::Group*>(tui_all(*root_, "layerGE"));
    ge = gameengine.new_(layer ? layer : &view());
    ge->init();
    ge->onEvent = [this](const BoardNotice& notice) { onBoardNotice(notice); };

    if (const auto* p = std::any_cast<GameSceneParams>(&params)) {
        stageIdx = std::clamp(p->stageIdx, 1, Constant::STAGE_COUNT);
        levelIdx = std::clamp(p->levelIdx, 1, Constant::LEVEL_COUNT);
    }
    if (lblTitle_) tui_setText(*lblTitle_, levelTitle(stageIdx, levelIdx));

    ge->mode = std::string(Constant::MAP_MODE_PLAYMODE);
    loadLevel();
    place();

    setTimerText();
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

void ScnGame::onDestroy() {
    for (auto* handle : {&timerPulse_, &handSweep_, &goSign_, &clearSign_}) {
        transitionSP.cancel(*handle);
        handle->reset();
    }
    session_.release();
    if (ge) {
        ge->onEvent = nullptr;
        ge->uninit();
    }
    releaseLayout(root_);
    ge = nullptr;
}

bool ScnGame::isCurrent() const {
    platform::Runtime* rt = platform::Runtime::current();
    return rt && rt->scenes().current() == this;
}

bool ScnGame::onButton(const TuiEvent& e) {
    if (e.is(platform::TouchPhase::Ended) && e.target && e.target->id == "btnPause") {
        mgr_audio.playSound("click");
        mgr_popup.show(POP_PAUSE, gamePopupOptions({.session = session_.handle()}));
    }
    return true;
}

void ScnGame::onBoardNotice(const BoardNotice& notice) {
    if (notice.name == NOTICE_LOADED) {
        onLoaded();
    } else if (notice.name == NOTICE_CLEARED) {
        onCleared(notice);
    }
}

void ScnGame::loadLevel() {
    Board::setStyle(stageIdx);
    const auto id = mgr_game.getLevelID(stageIdx, levelIdx);
    if (!id || !ge->load(std::to_string(*id))) log.error("scn_game: level", stageIdx, levelIdx, "cannot be loaded");
}

void ScnGame::place() { redrawAndPlaceBoard(*ge); }

void ScnGame::setTimerText() {
    if (lblTimer_) tui_setText(*lblTimer_, timeText(Constant::DEFAULT_TIME_LIMIT));
}

void ScnGame::showTutorial(bool show) {
    setVisible(sprTips_, show);
    setVisible(sprHand_, show);
    transitionSP.cancel(handSweep_);
    handSweep_.reset();
    if (!show || !sprHand_) return;
    if (!handOrgX_) {
        handOrgX_ = sprHand_->x;
        handOrgY_ = sprHand_->y;
    }
    const double orgX = *handOrgX_, orgY = *handOrgY_;
    sprHand_->x = orgX - 30;
    sprHand_->y = orgY + 40;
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
    showTutorial(stageIdx == 1 && levelIdx == 1);
    mgr_audio.playSound("pull");
    ge->disabled = true;
    setTimerText();
    transitionSP.cancel(goSign_);
    if (sprGo_) {
        sprGo_->isVisible = true;
        auto steps = popInSteps();
        steps.push_back(sequenceStep(400, {{TweenProperty::Alpha, 0}}));
        goSign_ = transitionSP.to(sprGo_, std::move(steps), [this] {
            if (ge) ge->disabled = false;
            beginTimer = platform::Runtime::currentClockSeconds();
        });
    } else {
        ge->disabled = false;
        beginTimer = platform::Runtime::currentClockSeconds();
    }
    setVisible(btnPause_, true);
}

void ScnGame::onCleared(const BoardNotice& notice) {
    std::string waters;
    for (const auto& p : notice.paths) waters += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    log.debug("cleared, water:", waters);
    showTutorial(false);
    ge->disabled = true;
    setVisible(btnPause_, false);
    transitionSP.cancel(timerPulse_);
    timerPulse_.reset();

    const auto openClearPopup = [this] {
        const int64_t time = std::min<int64_t>(platform::Runtime::currentClockSeconds() - beginTimer, Constant::DEFAULT_TIME_LIMIT);
        mgr_popup.show(POP_CLEAR, gamePopupOptions({.session = session_.handle(), .time = static_cast<int>(std::max<int64_t>(time, 0))}));
    };
    transitionSP.cancel(clearSign_);
    if (!sprClear_) {
        openClearPopup();
        return;
    }
    sprClear_->isVisible = true;
    auto steps = popInSteps();
    steps.push_back(sequenceStep(800, {{TweenProperty::Alpha, 0}, {TweenProperty::XScale, 0.1}, {TweenProperty::YScale, 0.1}}));
    clearSign_ = transitionSP.to(sprClear_, std::move(steps), openClearPopup);
}

void ScnGame::restart() {
    transitionSP.cancel(clearSign_);
    setVisible(sprClear_, false);
    ge->clear();
    setTimerText();
    loadLevel();
    place();
}

bool ScnGame::loadNext() {
    levelIdx += 1;
    if (levelIdx > Constant::LEVEL_COUNT) {
        levelIdx = 1;
        stageIdx += 1;
        if (stageIdx > Constant::STAGE_COUNT) stageIdx = 1;
        mgr_game.setLastStagePage(stageIdx);
    }
    if (lblTitle_) tui_setText(*lblTitle_, levelTitle(stageIdx, levelIdx));
    transitionSP.cancel(clearSign_);
    setVisible(sprClear_, false);
    ge->clear();
    loadLevel();
    place();
    return true;
}

}  // namespace sluice::game

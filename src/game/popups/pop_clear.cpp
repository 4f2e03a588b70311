#include "game/popups/pop_clear.h"

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/social/mgr_gamenetworks.h"
#include "common/social/mgr_remindercheck.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/flow/level_text.h"
#include "game/popups/popup_buttons.h"
#include "game/progress/mgr_game.h"

namespace sluice::game {

using platform::TweenProperty;

void PopClear::onOpen(const std::any& params) {
    mgr_audio.playSound("win");
    readParams(params, params_);
}

void PopClear::onBuilt() {
    const auto session = params_.session.lock();
    if (!session) return;
    const int stage = session->stage(), level = session->level();

    if (level % 10 == 0) mgr_remindercheck.checkReminder(nullptr, [] {});
    if (auto* lbl = tui_all(*root(), "lblLevel")) tui_setText(*lbl, levelTitle(stage, level));

    const bool repeatClear = mgr_game.isClear(stage, level);
    showStar(repeatClear);
    if (!repeatClear) mgr_game.setClear(stage, level);
    mgr_gamenetworks.setScore(mgr_game.getStarsCount());
    showTimes(stage, level, params_.time);
}

void PopClear::showStar(bool repeatClear) {
    auto* star = tui_all(*root(), "sprStar");
    auto* gray = tui_all(*root(), "sprStarGray");
    if (gray) gray->isVisible = !repeatClear;
    if (!star) return;
    star->isVisible = true;
    if (repeatClear) {
        starSequence_ = transitionSP.to(star,
                                        {
                                            sequenceStep(500, {{TweenProperty::XScale, 1.2}, {TweenProperty::YScale, 1.2}}),
                                            sequenceStep(500, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
                                        },
                                        {}, true);
    } else {
        starSequence_ = transitionSP.to(star, {
                                                  sequenceStep(0, {{TweenProperty::XScale, 0.1}, {TweenProperty::YScale, 0.1}}),
                                                  sequenceStep(300),
                                                  sequenceStep(400, {{TweenProperty::XScale, 1.2}, {TweenProperty::YScale, 1.2}}),
                                                  sequenceStep(100, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
                                              });
    }
}

void PopClear::showTimes(int stage, int level, int time) {
    auto* best = tui_all(*root(), "lblBestTime");
    auto* badge = tui_all(*root(), "sprNewrecord");
    const auto record = mgr_game.recordTime(stage, level, time);
    const std::optional<int> previous = record ? record->previous : std::nullopt;
    if (best) {
        best->isVisible = previous.has_value();
        if (previous) tui_setTextParams(*best, textParams(timeText(*previous)));
    }
    if (badge) badge->isVisible = record && record->isNewRecord;
    if (auto* yours = tui_all(*root(), "lblYourTime")) tui_setTextParams(*yours, textParams(timeText(time)));
}

void PopClear::onRelease() {
    transitionSP.cancel(starSequence_);
    starSequence_.reset();
}

bool PopClear::onButton(const TuiEvent& e) {
    if (e.is(platform::TouchPhase::Ended) && e.target && e.target->id != "btnClose") {
        handleGamePopupButton(*this, e.target->id, params_);
    }
    return true;
}

}  // namespace sluice::game

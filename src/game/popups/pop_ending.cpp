/*
 * Shows the totals of the whole game over two animations, then closes on one button. onBuilt takes
 * a single snapshot of the records, so the three totals agree with each other. The callback in the
 * parameters runs from onDidExit, not from the button, so it waits until the popup has left
 * however it was closed.
 */
#include "game/popups/pop_ending.h"

#include "common/audio/mgr_audio.h"
#include "common/popup/mgr_popup.h"
#include "common/toolkit/safe_call.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "common/widgets/ui_label.h"
#include "game/flow/level_text.h"
#include "game/flow/stage_text.h"
#include "game/progress/records.h"

namespace sluice::game {

using platform::TweenProperty;

namespace {

// One turn of the light behind the trophy.
constexpr double RAYS_TURN_MS = 24000;

void setParam(platform::DisplayObject& layout, const char* id, const std::string& value) {
    if (auto* label = tui_all(layout, id)) tui_setTextParams(*label, textParams(value));
}

}  // namespace

void PopEnding::onBuilt() {
    const GameRecords records = gameRecords();
    setParam(*root(), "lblStarsTotal", outOfText(records.total.stars, Constant::GAME_LEVEL_COUNT));
    setParam(*root(), "lblPerfectTotal", outOfText(records.total.perfect, Constant::GAME_LEVEL_COUNT));
    setParam(*root(), "lblTimeTotal", timeText(records.total.bestTimes));

    if (auto* rays = tui_all(*root(), "sprRays")) {
        // A full turn in 24 seconds is 15 degrees a second. 360 looks the same as the 0 it
        // restarts from, so the repeat shows no jump.
        raysTurn_ = transitionSP.to(rays, {sequenceStep(0, {{TweenProperty::Rotation, 0}}),
                                           sequenceStep(RAYS_TURN_MS, {{TweenProperty::Rotation, 360}})},
                                    {}, true);
    }
    if (auto* trophy = tui_all(*root(), "sprTrophy")) {
        // Starts at a tenth of its size, waits 250 ms, overshoots to 1.2 at 650 ms and rests at 1
        // from 800 ms on.
        trophyPop_ = transitionSP.to(trophy, {
                                                 sequenceStep(0, {{TweenProperty::XScale, 0.1}, {TweenProperty::YScale, 0.1}}),
                                                 sequenceStep(250),
                                                 sequenceStep(400, {{TweenProperty::XScale, 1.2}, {TweenProperty::YScale, 1.2}}),
                                                 sequenceStep(150, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
                                             });
    }
}

bool PopEnding::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target || closing_) return true;
    if (e.target->id == "btnContinue") {
        mgr_audio.playSound("click");
        // Takes the manager's answer: a refused hide leaves closing_ false and the button can be
        // pressed again, an accepted one makes onButton ignore further presses.
        closing_ = mgr_popup.hide(*this, {.time = 300, .effect = "fade"});
    }
    return true;
}

void PopEnding::onDidExit() {
    // Once, whoever takes the ending down.
    const auto onClosed = std::move(params_.onClosed);
    // Cleared before the callback runs, because a moved-from std::function may still hold its
    // target; a second exit must not run it again.
    params_.onClosed = nullptr;
    runGuarded("pop_ending.onClosed", onClosed);
}

void PopEnding::onRelease() {
    // Both animations are stopped before GamePopup releases the layout holding the objects they
    // move.
    transitionSP.cancel(raysTurn_);
    transitionSP.cancel(trophyPop_);
    raysTurn_.reset();
    trophyPop_.reset();
}

}  // namespace sluice::game

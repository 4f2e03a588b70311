// The level play screen's bar and what it drives: the play clock and its label, the drag count
// and par, and hints, undo, redo and reset from the buttons and the keyboard.

#include "common/audio/mgr_audio.h"
#include "common/tui/layout_object.h"
#include "common/widgets/ui_label.h"
#include "game/flow/level_text.h"
#include "game/screens/scn_game.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"

namespace sluice::game {
namespace {

// How a button that can do nothing shows it.
constexpr double kDimmedAlpha = 0.4;

void showUsable(platform::PushButton* button, bool usable) {
    if (!button) return;
    button->setEnabled(usable);
    button->alpha = usable ? 1.0 : kDimmedAlpha;
}

}  // namespace

double ScnGame::now() const {
    platform::Runtime* rt = platform::Runtime::current();
    return rt ? rt->now() : 0;
}

long long ScnGame::playSeconds() const { return model_.clock().wholeSeconds(now()); }

void ScnGame::cancelTimer(uint64_t& timer) {
    if (platform::Runtime* rt = platform::Runtime::current(); rt && timer) rt->cancelTimer(timer);
    timer = 0;
}

// One test shared by undo, redo, reset, hints and the bar, so buttons and keys obey the same rule.
bool ScnGame::canStep() const { return ge && phase_ == Phase::Playing && !ge->dragging() && !ge->holding(); }

bool ScnGame::takeStep(std::optional<PlayStep> step) {
    if (!step) return false;
    mgr_audio.playSound("click");
    if (hints_) hints_->dismiss();
    // The model has already moved, so current() is the position after the step.
    ge->showStep(*step, model_.current());
    refreshBar();
    return true;
}

// canStep is tested first, so the model changes only when the board can follow. takeStep then gets
// the step already taken in the model, or an empty one when there was none.
bool ScnGame::undo() { return canStep() && takeStep(model_.undo()); }

bool ScnGame::redo() { return canStep() && takeStep(model_.redo()); }

bool ScnGame::reset() { return canStep() && takeStep(model_.reset()); }

bool ScnGame::showHint() {
    if (!canStep() || !hints_) return false;
    mgr_audio.playSound("click");
    hints_->request(model_);
    return true;
}

// A release after 400 ms undoes one drag; after 600 ms the timer has reset the level, and
// heldToReset_ keeps the release from undoing as well.
void ScnGame::onUndoButton(const TuiEvent& e) {
    using platform::TouchPhase;
    if (e.is(TouchPhase::Began)) {
        // Held long enough, the press resets the level instead of undoing one drag.
        heldToReset_ = false;
        cancelTimer(holdTimer_);
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt || !canStep() || !model_.canReset()) return;
        holdTimer_ = rt->performWithDelay(
            RESET_HOLD_MS,
            [this] {
                holdTimer_ = 0;
                // The state is tested again when the timer fires: the button may no longer be
                // pressed, and reset() refuses when the phase has changed or a brick is held.
                if (btnUndo_ && btnUndo_->pressed() && reset()) heldToReset_ = true;
            },
            1, view().weak_from_this());
    } else if (e.is(TouchPhase::Ended)) {
        cancelTimer(holdTimer_);
        if (!heldToReset_) undo();
        heldToReset_ = false;
    } else if (e.is(TouchPhase::Cancelled)) {
        // A touch taken away neither undoes nor leaves the flag set for the next press.
        cancelTimer(holdTimer_);
        heldToReset_ = false;
    }
}

bool ScnGame::onKey(const platform::KeyEvent& e) {
    using platform::Key;
    // The brick keys get the first look. The undo, redo and reset keys below count as handled even
    // when they change nothing.
    if (playWithKeys(e)) return true;
    if (e.is(Key::Z, {.ctrl = true}) || e.is(Key::Backspace)) {
        undo();
    } else if (e.is(Key::Y, {.ctrl = true}) || e.is(Key::Z, {.ctrl = true, .shift = true})) {
        redo();
    } else if (e.is(Key::R)) {
        // Held down, R resets once: the repeats find nothing more to reset.
        reset();
    } else if (e.is(Key::H)) {
        if (!e.repeat) showHint();
    } else {
        return false;
    }
    return true;
}

void ScnGame::refreshBar() {
    if (lblDrags_) tui_setTextParams(*lblDrags_, textParams(std::to_string(model_.drags())));
    if (lblPar_) {
        lblPar_->isVisible = model_.par().has_value();
        if (model_.par()) tui_setTextParams(*lblPar_, textParams(std::to_string(*model_.par())));
    }
    const bool can = canStep();
    showUsable(btnUndo_, can && model_.canUndo());
    showUsable(btnRedo_, can && model_.canRedo());
    showUsable(btnHint_, can);
}

void ScnGame::showTime() {
    if (lblTimer_) tui_setText(*lblTimer_, timeText(playSeconds()));
}

// Call this after a change to phase_, overlays_ or suspended_: the three are combined here, and
// the tick is set again to match.
void ScnGame::updateClock() {
    model_.clock().setRunning(phase_ == Phase::Playing && overlays_ == 0 && !suspended_, now());
    showTime();
    scheduleClockTick();
}

// Sets a one-shot timer that sets the next from the clock's remaining wait, so late ticks do not
// add up. The old timer is cancelled first, or two chains would run; with no wait to go by, the
// chain ends until updateClock starts it again.
void ScnGame::scheduleClockTick() {
    cancelTimer(clockTimer_);
    platform::Runtime* rt = platform::Runtime::current();
    const auto wait = model_.clock().msToNextSecond(now());
    if (!rt || !wait) return;
    clockTimer_ = rt->performWithDelay(
        *wait,
        [this] {
            clockTimer_ = 0;
            showTime();
            scheduleClockTick();
        },
        1, view().weak_from_this());
}

}  // namespace sluice::game

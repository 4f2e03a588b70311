/*
 * Turns the parameters of a finished attempt into what the clear popup shows, and decides when the
 * ending and the rating question come up. onOpen copies the parameters into params_ before the
 * layout exists, onBuilt writes them into it, and onEnter makes the first attempt to bring the
 * ending. The session is held weakly and locked at each use, so each user has to cope with its
 * being gone. endingShown_ is shared by onEnter and onButton and keeps the ending to one showing.
 */
#include "game/popups/pop_clear.h"

#include "common/audio/mgr_audio.h"
#include "common/lang/mgr_lang.h"
#include "common/popup/mgr_popup.h"
#include "common/social/mgr_remindercheck.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/flow/level_text.h"
#include "game/popups/popup_buttons.h"

namespace sluice::game {

using platform::TweenProperty;

// Exactly one drag takes the "_one" string, so 0 and 2 both read as plural. With a par it is
// passed as the second value of the string; the wording follows the drags, not the par.
std::string PopClear::dragsText(int drags, std::optional<int> par) {
    const bool one = drags == 1;
    if (par) return mgr_lang.getString(one ? "pop_clear_drags_par_one" : "pop_clear_drags_par", drags, *par);
    return mgr_lang.getString(one ? "pop_clear_drags_one" : "pop_clear_drags", drags);
}

void PopClear::onOpen(const std::any& params) {
    mgr_audio.playSound("win");
    readParams(params, params_);
}

namespace {

void askForRating() { mgr_remindercheck.checkReminder(nullptr, [] {}); }

// Every tenth level of the game may ask for a rating; a trial of the maker's never does.
bool asksForRating(const LevelSession& session) { return !session.isTrial() && session.level() % 10 == 0; }

}  // namespace

void PopClear::onEnter(const std::any& /*params*/) { showEnding(); }

// Returns true only for the call that brought the ending up. When the popup manager refuses it,
// endingShown_ stays false and a later button press tries again.
bool PopClear::showEnding() {
    if (!params_.record.completesGame || endingShown_) return false;
    const auto session = params_.session.lock();
    const bool asks = session && asksForRating(*session);
    // The rating question travels with the ending as onClosed: clearing level 20 last hands over
    // askForRating, clearing level 7 last hands over nothing. A session that is already gone asks
    // for nothing either.
    endingShown_ = mgr_popup.show(POP_ENDING, {.params = EndingParams{.onClosed = asks ? std::function<void()>(askForRating) : nullptr},
                                               .time = 400,
                                               .bgalpha = 0.9,
                                               .effect = "zoomOutInFade",
                                               .isModal = true});
    return endingShown_;
}

// Without a session the method stops before it touches the layout, so its objects stay as the
// document set them.
void PopClear::onBuilt() {
    const auto session = params_.session.lock();
    if (!session) return;
    // A clear that completes the game leaves the question to the ending's onClosed; asking here
    // too would put it twice.
    if (asksForRating(*session) && !params_.record.completesGame) askForRating();
    if (auto* lbl = tui_all(*root(), "lblLevel")) tui_setText(*lbl, sessionTitle(*session));
    if (session->isTrial()) showTrialButtons();
    showStar(!params_.record.firstClear);
    showTimes();
    showDrags();
}

// The gold star is visible in both cases; the grey one is shown only on a first clear, where it
// fills the place until the gold one has grown over it.
void PopClear::showStar(bool repeatClear) {
    auto* star = tui_all(*root(), "sprStar");
    auto* gray = tui_all(*root(), "sprStarGray");
    if (gray) gray->isVisible = !repeatClear;
    if (!star) return;
    star->isVisible = true;
    if (repeatClear) {
        // Each round swells the star to 1.2 and brings it back to 1 in 500 ms each, so it ends at
        // the scale from which the next one sets out.
        starSequence_ = transitionSP.to(star,
                                        {
                                            sequenceStep(500, {{TweenProperty::XScale, 1.2}, {TweenProperty::YScale, 1.2}}),
                                            sequenceStep(500, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
                                        },
                                        {}, true);
    } else {
        // The zero-length step shrinks the star to 0.1 at once. It then waits 300 ms, overshoots
        // to 1.2 at 700 ms and settles at 1 at 800 ms.
        starSequence_ = transitionSP.to(star, {
                                                  sequenceStep(0, {{TweenProperty::XScale, 0.1}, {TweenProperty::YScale, 0.1}}),
                                                  sequenceStep(300),
                                                  sequenceStep(400, {{TweenProperty::XScale, 1.2}, {TweenProperty::YScale, 1.2}}),
                                                  sequenceStep(100, {{TweenProperty::XScale, 1}, {TweenProperty::YScale, 1}}),
                                              });
    }
}

void PopClear::showTrialButtons() {
    // A trial has no next level, and its way back leads to the stage maker.
    for (const char* id : {"btnNext", "lblNext"}) {
        if (auto* next = tui_all(*root(), id)) next->isVisible = false;
    }
    if (auto* menu = tui_all(*root(), "lblMenu")) tui_setText(*menu, TRIAL_BACK_LABEL);
}

void PopClear::showTimes() {
    const MgrGame::TimeRecord& record = params_.record.time;
    // The best time shown is the one that stood before this clear, so even with a new record the
    // label keeps the old time beside the new one. With no earlier time it is hidden.
    if (auto* best = tui_all(*root(), "lblBestTime")) {
        best->isVisible = record.previous.has_value();
        if (record.previous) tui_setTextParams(*best, textParams(timeText(*record.previous)));
    }
    if (auto* badge = tui_all(*root(), "sprNewrecord")) badge->isVisible = record.isNewRecord;
    if (auto* yours = tui_all(*root(), "lblYourTime")) tui_setTextParams(*yours, textParams(timeText(params_.time)));
}

void PopClear::showDrags() {
    if (auto* drags = tui_all(*root(), "lblYourDrags")) tui_setText(*drags, dragsText(params_.drags, params_.par));
    if (auto* perfect = tui_all(*root(), "sprPerfect")) perfect->isVisible = params_.record.perfect;
    if (auto* fewer = tui_all(*root(), "lblNewBest")) fewer->isVisible = params_.record.fewerDrags;
    // Only an attempt that took hints says so: it is why a clear in par shows no "Perfect!".
    if (auto* hints = tui_all(*root(), "lblHints")) {
        hints->isVisible = params_.hints > 0;
        // The text is set only for a count above zero; at zero the label is already hidden and
        // keeps its old text.
        if (params_.hints > 0) tui_setText(*hints, mgr_lang.getString(params_.hints == 1 ? "pop_clear_hints_one" : "pop_clear_hints", params_.hints));
    }
}

// GamePopup calls this before it releases the layout, so the star's animation is cancelled while
// the star is still there.
void PopClear::onRelease() {
    transitionSP.cancel(starSequence_);
    starSequence_.reset();
}

// Reports each event as handled, but acts only on a finished press of one of the three ways on.
bool PopClear::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target) return true;
    const std::string& id = e.target->id;
    if (id != "btnMenu" && id != "btnRestart" && id != "btnNext") return true;
    // A way on taken before the ending came up brings the ending first.
    if (!showEnding()) handleGamePopupButton(*this, id, params_);
    return true;
}

}  // namespace sluice::game

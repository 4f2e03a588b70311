/*
 * Decides whether to ask the player for a rating, shows the alert and acts on the answer.
 * checkReminder gathers the conditions and stores the alert's state in showing_, which doubles as
 * the busy flag. A button press arrives in answer, which records the choice in the settings, and
 * dismiss takes the alert down without one; both end in finish, which clears the state and runs
 * closed. The recorded choices are what later checks read, so they decide whether the alert can
 * come back.
 */
#include "common/social/mgr_remindercheck.h"

#include "base/stored_number.h"
#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "common/social/rate_page.h"
#include "common/toolkit/safe_call.h"
#include "common/toolkit/sptools.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web.h"

namespace sluice {
namespace {

const char* buttonKey(MgrRemindercheck::Answer answer) {
    switch (answer) {
        case MgrRemindercheck::Answer::Now: return "remindercheck_button_now";
        case MgrRemindercheck::Answer::No: return "remindercheck_button_no";
        case MgrRemindercheck::Answer::Later: break;
    }
    return "remindercheck_button_later";
}

}  // namespace

std::vector<MgrRemindercheck::Answer> MgrRemindercheck::buttonOrder(bool ios) {
    if (ios) return {Answer::Now, Answer::No, Answer::Later};
    return {Answer::Later, Answer::No, Answer::Now};
}

bool MgrRemindercheck::checkReminder(Callback rated, Callback closed) {
    platform::Runtime* runtime = platform::Runtime::current();
    // Asking for a rating that cannot be given would only annoy: no page, no reminder.
    const bool mayShow = cfg.flag("enabledReminderCheck") && !busy() && !storedOne(mgr_settings.get(DECLINED_KEY)) &&
                         !storedOne(mgr_settings.get(RATE_KEY)) && runtime != nullptr && canOpenRatePage();
    // The caller's flow must go on even when nobody is asked, so rated runs here too; it does not
    // mean that a rating was given.
    if (!mayShow) {
        runGuarded("mgr_remindercheck.rated", rated);
        return false;
    }

    Showing showing;
    showing.order = buttonOrder(sptools.isiOS());
    showing.rated = std::move(rated);
    showing.closed = std::move(closed);
    std::vector<std::string> labels;
    int laterButton = 0;  // what the Escape key presses
    for (Answer answer : showing.order) {
        labels.push_back(mgr_lang.getString(buttonKey(answer)));
        // Buttons count from 1, so the size just after the push is this label's number: 3 on iOS,
        // 1 elsewhere.
        if (answer == Answer::Later) laterButton = static_cast<int>(labels.size());
    }
    const std::string title = mgr_lang.getString("remindercheck_title");
    const std::string message = mgr_lang.getString("remindercheck_message", Json{{"app_name", cfg.text("appName")}});

    if (!token_) token_ = std::make_shared<int>(0);
    // Must be filled before the alert is shown, because the alert's id is written into it and
    // answer ignores a press while it is empty.
    showing_ = std::move(showing);
    const std::weak_ptr<int> token = token_;
    showing_->alertId = runtime->alerts().show(
        title, message, std::move(labels),
        [this, token](int button) {
            if (token.lock()) answer(button);
        },
        laterButton);
    return true;
}

void MgrRemindercheck::answer(int button) {
    if (!showing_) return;
    // Moving the contents out leaves the optional engaged, so busy() stays true until finish. A
    // checkReminder called from the rated callback is therefore turned away instead of putting up
    // a second alert.
    const Showing showing = std::move(*showing_);
    // Button 1 maps to order[0]. A number outside the list, such as 0, stores nothing and skips
    // rated, but the reminder still closes.
    if (button >= 1 && button <= static_cast<int>(showing.order.size())) {
        switch (showing.order[static_cast<size_t>(button - 1)]) {
            case Answer::Now:
                // Stored before the page is opened, so the reminder stays away even if opening
                // fails.
                mgr_settings.set(RATE_KEY, Json(1));
                openRatePage();
                break;
            case Answer::No: mgr_settings.set(DECLINED_KEY, Json(1)); break;
            case Answer::Later: break;  // nothing stored: the next check asks again
        }
        runGuarded("mgr_remindercheck.rated", showing.rated);
    }
    finish(showing);
}

void MgrRemindercheck::finish(Showing showing) {
    // Cleared before the callback, so closed finds busy() false and may show a new reminder.
    showing_.reset();
    runGuarded("mgr_remindercheck.closed", showing.closed);
}

bool MgrRemindercheck::dismiss() {
    if (!showing_) return false;
    // The state is taken out and cleared before the alert is cancelled; the local copy keeps the
    // alert's id and the closed callback usable.
    Showing showing = std::move(*showing_);
    showing_.reset();
    // cancel() closes the alert without calling its callback.
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->alerts().cancel(showing.alertId);
    finish(std::move(showing));
    return true;
}

std::optional<std::string> MgrRemindercheck::ratePage() {
    // The simulator ignores the configured store and passes "test" instead.
    const std::string targetStore = sptools.isSimulator() ? "test" : cfg.targetappstore();
    return ratePageURL(ratingStore(sptools.isiOS(), targetStore), cfg.text("iOSAppId"), cfg.text("PackageName"));
}

bool MgrRemindercheck::canOpenRatePage() { return ratePage().has_value() && platform::currentWeb() != nullptr; }

void MgrRemindercheck::openRatePage() {
    const auto url = ratePage();
    platform::Web* web = platform::currentWeb();
    // The reminder is only shown when both are there; the configuration may change while it is up.
    if (!url || !web) {
        log.error("mgr_remindercheck: the rating page cannot be opened");
        return;
    }
    if (!web->openURL(*url)) log.error("mgr_remindercheck: the rating page did not open", *url);
}

void MgrRemindercheck::reset() {
    showing_.reset();
    // The alert's callback holds the token weakly, so a press on an alert left on screen does
    // nothing after this.
    token_.reset();
}

}  // namespace sluice

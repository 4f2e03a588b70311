/*
 * Runs one Facebook command at a time, from login to a success or failure callback. Each public
 * post or upload packs its parameters into a Command, which start stores in pending_ before
 * logging in. The listener handed over at login receives the later events too, and onEvent routes
 * them: a login runs the stored command, while an answer to a request or dialog ends it. A stale
 * session found by a dialog leads back to login with the same command still stored. Callbacks that
 * can arrive late carry the generation_ they were made in, which reset raises.
 */
#include "common/social/mgr_facebook.h"

#include <utility>

#include "common/lang/mgr_lang.h"
#include "common/config/mgr_cfg.h"
#include "common/log/log.h"
#include "common/toolkit/safe_call.h"
#include "common/toolkit/sptools.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

platform::Facebook* facebookService() {
    return platform::hasCurrent() ? platform::current().facebook() : nullptr;
}

std::map<std::string, std::string> wallPostParams(const std::string& link, const std::string& picture,
                                                  const std::string& name, const std::string& caption,
                                                  const std::string& description) {
    return {{"link", link}, {"picture", picture}, {"name", name}, {"caption", caption}, {"description", description}};
}

}  // namespace

void MgrFacebook::init() { pending_.reset(); }

// Clearing pending_ alone would not be enough: a late answer could then settle a command started
// afterwards. Raising generation_ makes the listeners, timers and alerts registered so far fail
// their comparison.
void MgrFacebook::reset() {
    pending_.reset();
    ++generation_;
}

std::optional<MgrFacebook::CommandKind> MgrFacebook::pendingKind() const {
    if (!pending_) return std::nullopt;
    return pending_->kind;
}

bool MgrFacebook::postToWallDialog(const std::string& link, const std::string& picture, const std::string& name,
                                   const std::string& caption, const std::string& description, Callback onSuccess,
                                   Callback onFailure) {
    Command command{CommandKind::Dialog, "feed", "", wallPostParams(link, picture, name, caption, description),
                    std::move(onSuccess), std::move(onFailure)};
    // The dialog comes back to the app's own link on iOS; elsewhere Facebook's page closes it.
    command.params["redirect_uri"] = sptools.isiOS() ? link : std::string(CONNECT_SUCCESS_URL);
    return start(std::move(command));
}

bool MgrFacebook::postToWallDirect(const std::string& link, const std::string& picture, const std::string& name,
                                   const std::string& caption, const std::string& description, Callback onSuccess,
                                   Callback onFailure) {
    return start(Command{CommandKind::Request, "me/feed", "POST",
                         wallPostParams(link, picture, name, caption, description), std::move(onSuccess),
                         std::move(onFailure)});
}

bool MgrFacebook::uploadLocalImage(const std::string& fileName, platform::FileArea folder,
                                   const std::string& message, Callback onSuccess, Callback onFailure) {
    // Checked before the file, although start checks again: a missing file would otherwise call
    // onFailure while another command is pending, and a busy refusal must call nothing.
    if (refusedAsBusy()) return false;
    const std::string source =
        platform::hasCurrent() ? platform::current().files().pathFor(folder, fileName).string() : std::string();
    if (source.empty() || !sptools.fileExists(source)) {
        log.error("mgr_facebook.uploadLocalImage no such file", fileName);
        runGuarded("mgr_facebook.onFailure", onFailure);
        return false;
    }
    return start(Command{CommandKind::Request, "me/photos", "POST", {{"message", message}, {"source", source}},
                         std::move(onSuccess), std::move(onFailure)});
}

bool MgrFacebook::uploadScreenSnap(const std::string& message, Callback onSuccess, Callback onFailure) {
    // Must come before the capture, because each snapshot goes to the same file name. A capture
    // made while an earlier snapshot is still pending would overwrite the picture that upload
    // refers to.
    if (refusedAsBusy()) return false;
    const std::string name(SCREEN_SNAP_FILE);
    const bool saved = platform::hasCurrent() &&
                       platform::current().captureScreen(
                           platform::current().files().pathFor(platform::FileArea::Temporary, name).string());
    if (!saved) {
        log.error("mgr_facebook.uploadScreenSnap the screen cannot be saved");
        runGuarded("mgr_facebook.onFailure", onFailure);
        return false;
    }
    return uploadLocalImage(name, platform::FileArea::Temporary, message, std::move(onSuccess), std::move(onFailure));
}

bool MgrFacebook::refusedAsBusy() const {
    if (busy()) log.error("error mgr_facebook busy!");
    return busy();
}

bool MgrFacebook::start(Command command) {
    if (refusedAsBusy()) return false;
    // Tested before pending_ is set, so a start refused here leaves the manager idle and onFailure
    // may start another command.
    if (!facebookService()) {
        log.error("mgr_facebook: no Facebook service on this platform");
        runGuarded("mgr_facebook.onFailure", command.onFailure);
        return false;
    }
    // Stored before login, since the login event finds the command to run only through pending_.
    pending_ = std::move(command);
    login();
    return true;
}

void MgrFacebook::login() {
    platform::Facebook* facebook = facebookService();
    if (!facebook) return;
    const unsigned generation = generation_;
    // This is the only listener registered, so request and dialog answers come through it as well
    // as session events. The safe_call wrapper keeps the handling of an event guarded, like the
    // callbacks.
    facebook->login(cfg.text("fbAppID"), {std::string(PERMISSION)}, [this, generation](const platform::FacebookEvent& e) {
        if (generation == generation_) safe_call("mgr_facebook.listener", nullptr, [&] { onEvent(e); });
    });
}

void MgrFacebook::onEvent(const platform::FacebookEvent& event) {
    using Type = platform::FacebookEvent::Type;
    // The answer itself stays out of the log: Facebook's answers can carry session tokens.
    log.debug("mgr_facebook event", static_cast<int>(event.type), event.phase, event.isError);
    // Errors are handled first, whatever the event type, so the branches below see only events not
    // flagged as errors. The alert does not depend on a pending command, whereas fail does nothing
    // without one.
    if (event.isError) {
        showError(event.response);
        fail();
        return;
    }
    if (event.type == Type::Session) {
        if (event.phase == "login") {
            // The simulated login leads to a question instead of a real post; the answer to the
            // alert then settles the command.
            if (sptools.isSimulator()) {
                askSimulator();
            } else {
                runPending();
            }
        } else if (event.phase != "logout") {
            drop();  // cancelled or failed without an error text: nothing to tell
        }
        return;
    }
    // A request that comes back without the error flag counts as done; its response is not
    // examined, unlike a dialog's.
    if (event.type == Type::Request) {
        succeed();
        return;
    }
    // A dialog's answer.
    if (event.response.find("post_id") != std::string::npos) {
        succeed();
    } else if (event.response.find(RELOGIN_ERROR) != std::string::npos) {
        // The session went stale: log in afresh and run the same dialog again.
        if (platform::Facebook* facebook = facebookService()) facebook->logout();
        platform::Runtime* rt = platform::Runtime::current();
        const unsigned generation = generation_;
        // The command stays in pending_ during the delay, so busy() remains true and new commands
        // are refused. When the timer fires, both checks matter: the generation rules out a reset,
        // and busy() rules out a command that has ended meanwhile. Without a runtime there is no
        // timer, so the login follows at once.
        if (rt) {
            rt->performWithDelay(RELOGIN_DELAY, [this, generation] {
                if (generation == generation_ && busy()) login();
            });
        } else {
            login();
        }
    } else {
        fail();
    }
}

void MgrFacebook::runPending() {
    platform::Facebook* facebook = facebookService();
    if (!pending_ || !facebook) return;
    if (pending_->kind == CommandKind::Request) {
        facebook->request(pending_->target, pending_->method, pending_->params);
    } else {
        facebook->showDialog(pending_->target, pending_->params);
    }
}

void MgrFacebook::askSimulator() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!pending_ || !rt) return;
    const unsigned generation = generation_;
    rt->alerts().show("facebook share simulator", "share  succeed or not?", {"YES", "NO"},
                      [this, generation](int button) {
                          if (generation != generation_) return;
                          // Buttons count from 1 in the order of the labels, so 1 is YES; any
                          // other value is treated as a failure.
                          if (button == 1) {
                              succeed();
                          } else {
                              fail();
                          }
                      });
}

void MgrFacebook::showError(const std::string& errorText) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    // Only the exact timeout text is replaced by a translated message; any other error text
    // reaches the player as it came.
    const std::string message =
        errorText == TIMED_OUT ? mgr_lang.getString("shareerror_message_facebook") : errorText;
    rt->alerts().show(mgr_lang.getString("shareerror_title_facebook"), message,
                      {mgr_lang.getString("shareerror_button_facebook")});
}

void MgrFacebook::succeed() {
    if (!pending_) return;
    // The callback is moved out first because drop destroys the command that holds it. Dropping
    // before the call leaves the manager idle, so the callback can start the next command, and a
    // second answer finds nothing to settle.
    const Callback callback = std::move(pending_->onSuccess);
    drop();
    runGuarded("mgr_facebook.onSuccess", callback);
}

void MgrFacebook::fail() {
    if (!pending_) return;
    const Callback callback = std::move(pending_->onFailure);
    drop();
    runGuarded("mgr_facebook.onFailure", callback);
}

}  // namespace sluice

#pragma once
// Facebook: log in with the publishing permission, then post through the feed dialog, post to
// the wall directly, or upload a photo. One command at a time; errors are shown in an alert.
// In the simulator the login is simulated and an alert asks whether the post went through.
//
//   mgr_facebook.postToWallDialog(link, picture, "Sluice", "I cleared level 3!", " ", onDone, onFail);

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_areas.h"
#include "platform/services/social.h"

namespace sluice {

class MgrFacebook {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view PERMISSION = "publish_actions";
    static constexpr std::string_view SCREEN_SNAP_FILE = "screen.png";
    // Where the feed dialog returns to off iOS.
    static constexpr std::string_view CONNECT_SUCCESS_URL = "https://www.facebook.com/connect/login_success.html";
    static constexpr std::string_view TIMED_OUT = "The request timed out.";
    static constexpr std::string_view RELOGIN_ERROR = "error_code=104";
    static constexpr double RELOGIN_DELAY = 100;

    enum class CommandKind { Dialog, Request };

    // Forgets any pending command (its callbacks are not called).
    void init();

    // Each post or upload starts a command: it logs in and, once logged in, runs the command;
    // exactly one of the callbacks follows, except after a login that ends in neither error
    // nor success (cancelled), which drops the command silently. False, with the entry
    // "error mgr_facebook busy!" and no callback, while another command is pending.
    bool postToWallDialog(const std::string& link, const std::string& picture, const std::string& name,
                          const std::string& caption, const std::string& description, Callback onSuccess,
                          Callback onFailure);
    bool postToWallDirect(const std::string& link, const std::string& picture, const std::string& name,
                          const std::string& caption, const std::string& description, Callback onSuccess,
                          Callback onFailure);
    // Uploads fileName of the area as a photo with the message. A file that does not exist
    // fails at once (onFailure, no login).
    bool uploadLocalImage(const std::string& fileName, platform::FileArea folder, const std::string& message,
                          Callback onSuccess, Callback onFailure);
    // Saves the whole screen as it is now to screen.png in the temporary area and uploads it.
    // A screen that cannot be saved fails at once.
    bool uploadScreenSnap(const std::string& message, Callback onSuccess, Callback onFailure);

    // A command is pending.
    bool busy() const { return pending_.has_value(); }
    // The pending command's kind and its dialog action or request path ("feed", "me/photos").
    std::optional<CommandKind> pendingKind() const;

    // Drops everything without callbacks; listeners and alerts of before are no longer heard.
    void reset();

private:
    struct Command {
        CommandKind kind = CommandKind::Dialog;
        std::string target;  // dialog action or graph path
        std::string method;  // of a request
        std::map<std::string, std::string> params;
        Callback onSuccess;
        Callback onFailure;
    };

    bool start(Command command);
    // True, with the busy entry, while a command is pending.
    bool refusedAsBusy() const;
    void login();
    void onEvent(const platform::FacebookEvent& event);
    void runPending();
    void askSimulator();
    void showError(const std::string& errorText);
    // Drops the pending command, then runs one of its callbacks.
    void succeed();
    void fail();
    void drop() { pending_.reset(); }

    std::optional<Command> pending_;
    // Listeners, timers and alerts of an earlier reset carry an older generation and are ignored.
    unsigned generation_ = 0;
};

inline MgrFacebook mgr_facebook;

}  // namespace sluice

#pragma once
// The rating reminder: an alert that asks the player to rate the app, with the answers rate now,
// no and later. "Now" and "no" end it for good; "later" lets it come back at the next check.
//
//   mgr_remindercheck.checkReminder(nullptr, [] {});  // what the clear popup does

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sluice {

class MgrRemindercheck {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view RATE_KEY = "rate";          // 1: the player went to rate
    static constexpr std::string_view DECLINED_KEY = "isNotRate";  // 1: the player declined

    enum class Answer { Now, No, Later };

    // Shows the reminder alert when the configuration switch enabledReminderCheck is on, no
    // reminder is up, the player has neither rated nor declined, there is a runtime to show
    // alerts and the rating page can be opened (canOpenRatePage). Otherwise calls rated at once
    // (guarded) and returns false; closed is not called.
    // After a button: "now" stores rate = 1 and opens the store's rating page, "no" stores
    // isNotRate = 1, "later" stores nothing; then rated runs. Whenever the alert goes, closed
    // runs. Callbacks run under safe_call and belong to the alert they were given with.
    bool checkReminder(Callback rated = {}, Callback closed = {});

    // The app's rating page for this device: the App Store on iOS, else the Amazon Appstore or
    // Google Play as the target store says (Google Play in the simulator). Nothing when the store
    // id that page needs (iOSAppId, PackageName) is not configured or malformed.
    static std::optional<std::string> ratePage();
    // A rating page exists and there is a web service to open it.
    static bool canOpenRatePage();

    // True while the reminder's alert is up.
    bool busy() const { return showing_.has_value(); }
    // The buttons in the order the alert shows them: now, no, later on iOS; later, no, now
    // elsewhere.
    static std::vector<Answer> buttonOrder(bool ios);
    // Takes the alert down without an answer (nothing is stored, rated is not called); closed
    // runs. False when no reminder is up.
    bool dismiss();

    // Forgets the alert and callbacks without calling them (for tests).
    void reset();

private:
    struct Showing {
        int alertId = 0;
        std::vector<Answer> order;
        Callback rated;
        Callback closed;
    };
    void answer(int button);
    void finish(Showing showing);
    static void openRatePage();

    std::optional<Showing> showing_;
    // Alerts of an earlier reset still hold this; a new token leaves their answers unheard.
    std::shared_ptr<int> token_;
};

inline MgrRemindercheck mgr_remindercheck;

}  // namespace sluice

#pragma once
// The game network (Apple Game Center): the player's login, the total star count as the
// leaderboard score, the leaderboards screen and one-time achievements from the table
// dat/gamenetworks.jsn. Only an iOS device logs in; in the simulator and on Android every
// request is refused, so scores and the leaderboard do nothing there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace sluice {

namespace platform {
class Platform;
struct GameNetworkEvent;
}  // namespace platform

class MgrGameNetworks {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view TABLE_NAME = "dat/gamenetworks.jsn";
    static constexpr std::string_view PROVIDER = "gamecenter";
    static constexpr std::string_view LEADERBOARDS = "leaderboards";
    static constexpr std::string_view REPORTED_SUFFIX = "_achv";

    // Reads the achievement table (absent or not an object: no achievements, with an error
    // entry for a table that is there but unusable). Except in the simulator and on Android,
    // starts the game network with Game Center once the application-start event comes.
    void init();

    // Submits score to the leaderboard gamecenter_leadboard; false (and nothing sent) while
    // logged out or without a game network.
    bool setScore(int64_t score);
    // Opens the game network's leaderboards screen; false while logged out.
    bool showBoard();
    // Marks the achievement of name (any case) as reported and unlocks it at 100 per cent with
    // the network's banner when logged in; in the simulator an alert names it. Each achievement
    // is reported once: an achievement marked while logged out is never sent later. False when
    // the table lacks the name, its identifier is empty, or it was reported before.
    bool levelComplete(std::string_view name);
    // Keeps success and failure as the pending pair for the next login event, and calls one of
    // them at once: success when logged in, else failure. The pair stays pending either way.
    void checkGameCenterLogin(Callback success, Callback failure);

    // Whether the device has a game network at all (an iOS device; not the simulator, not
    // Android), logged in or not: where it has none, the game shows its own records instead.
    bool hasNetwork() const;

    bool loggedIn() const { return loggedIn_; }
    // The achievement table; nothing when it could not be read.
    const std::optional<Json>& achievements() const { return achievements_; }

    // Back to the state before init: logged out, no table, no pending callbacks, not listening.
    void reset();

private:
    void startNetwork();
    void onLogin(const platform::GameNetworkEvent& event);

    bool loggedIn_ = false;
    bool started_ = false;
    std::optional<Json> achievements_;
    Callback pendingSuccess_;
    Callback pendingFailure_;
    std::optional<uint64_t> startListener_;
    const platform::Platform* listenedOn_ = nullptr;
    // Listeners handed to the engine hold this weakly, so they fall silent after a reset.
    std::shared_ptr<int> token_;
};

inline MgrGameNetworks mgr_gamenetworks;

}  // namespace sluice

#pragma once
// The game network (Apple Game Center on iOS devices). The desktop build, like the simulator,
// never logs in: requests go nowhere. Tests give a double that logs in.

#include <functional>
#include <string>

namespace sluice::platform {

struct GameNetworkEvent {
    // Set on a successful login: the player's alias; empty for a failed or missing login.
    std::string data;
    bool hasData() const { return !data.empty(); }
};

class GameNetwork {
public:
    virtual ~GameNetwork() = default;
    // Starts the provider ("gamecenter"); the listener hears every login event.
    virtual void init(const std::string& provider, std::function<void(const GameNetworkEvent&)> listener) = 0;
    virtual void setHighScore(const std::string& category, long long value) = 0;
    virtual void unlockAchievement(const std::string& identifier, double percentComplete, bool showsCompletionBanner) = 0;
    // Shows one of the network's own screens ("leaderboards").
    virtual void show(const std::string& screen) = 0;
};

// The desktop: no provider to reach, so no login event ever comes and requests are dropped.
class DesktopGameNetwork : public GameNetwork {
public:
    void init(const std::string&, std::function<void(const GameNetworkEvent&)>) override {}
    void setHighScore(const std::string&, long long) override {}
    void unlockAchievement(const std::string&, double, bool) override {}
    void show(const std::string&) override {}
};

}  // namespace sluice::platform

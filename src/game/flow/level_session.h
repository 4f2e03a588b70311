#pragma once
// The level being played, as the popups over it see it: which level it is and the ways on from
// it. The level play screen is one. Popups hold it through a weak handle that expires when the
// screen goes, so a popup that outlives its screen finds nothing rather than a freed screen.

#include <memory>

namespace sluice::game {

class LevelSession {
public:
    virtual int stage() const = 0;
    virtual int level() const = 0;
    // True while the session's screen is the current screen; a screen on its way out is not.
    virtual bool isCurrent() const = 0;
    // Plays the current level again from its start.
    virtual void restart() = 0;
    // Moves on to the next level and plays it; true.
    virtual bool loadNext() = 0;
    // A board of the stage maker played as a level: it counts for no record, has no next level,
    // and leave() takes the player back to the maker.
    virtual bool isTrial() const { return false; }
    virtual void leave() {}

protected:
    ~LevelSession() = default;
};

using LevelSessionHandle = std::weak_ptr<LevelSession>;

// Kept by the session's owner: the handles it gives out expire when it is released or destroyed.
// It owns nothing; the session's owner keeps the session alive.
class LevelSessionAnchor {
public:
    explicit LevelSessionAnchor(LevelSession& session) : anchor_(&session, [](LevelSession*) {}) {}
    LevelSessionAnchor(const LevelSessionAnchor&) = delete;
    LevelSessionAnchor& operator=(const LevelSessionAnchor&) = delete;

    LevelSessionHandle handle() const { return anchor_; }
    void release() { anchor_.reset(); }

private:
    std::shared_ptr<LevelSession> anchor_;
};

// The session a handle names while it is alive and its screen is current; nullptr otherwise.
inline std::shared_ptr<LevelSession> currentSession(const LevelSessionHandle& handle) {
    std::shared_ptr<LevelSession> session = handle.lock();
    return session && session->isCurrent() ? session : nullptr;
}

}  // namespace sluice::game

#pragma once
// The suspend hook: a screen that must act when the application is suspended sets it; it is
// emptied at start-up.

#include <functional>
#include <optional>

namespace sluice::game {

struct SystemCallback {
    std::function<void()> onSuspend;
};

inline std::optional<SystemCallback> systemcallback;

}  // namespace sluice::game

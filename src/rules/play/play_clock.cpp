/*
 * Sums the finished stretches of play and measures the open one, from its start time, only when
 * asked.
 */
#include "rules/play/play_clock.h"

#include <algorithm>
#include <cmath>

namespace sluice::game {

void PlayClock::setRunning(bool running, double nowMs) {
    if (running == this->running()) return;
    if (running) {
        since_ = nowMs;
    } else {
        // Must come before the reset, since elapsedMs adds the open stretch only while since_ is
        // set.
        counted_ = elapsedMs(nowMs);
        since_.reset();
    }
}

double PlayClock::elapsedMs(double nowMs) const {
    return since_ ? counted_ + std::max(0.0, nowMs - *since_) : counted_;
}

long long PlayClock::wholeSeconds(double nowMs) const {
    return static_cast<long long>(std::floor(elapsedMs(nowMs) / 1000.0));
}

std::optional<double> PlayClock::msToNextSecond(double nowMs) const {
    if (!since_) return std::nullopt;
    const double ms = elapsedMs(nowMs);
    // At 2300 ms this gives 700; at exactly 2000 it gives 1000, not 0.
    return (std::floor(ms / 1000.0) + 1) * 1000.0 - ms;
}

}  // namespace sluice::game

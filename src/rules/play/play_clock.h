#pragma once
// The clock of one attempt: milliseconds of play, counted only while it runs. Its owner starts
// and stops it with the time of the engine's clock, so the same attempt counts the same on the
// virtual clock of a test as in a window.

#include <optional>

namespace sluice::game {

class PlayClock {
public:
    // Starts (or stops) counting at engine time nowMs; nothing changes when it already runs (or
    // stands). A time before the last start counts as that start.
    void setRunning(bool running, double nowMs);
    bool running() const { return since_.has_value(); }

    // Milliseconds of play up to engine time nowMs.
    double elapsedMs(double nowMs) const;
    // The play time in whole seconds, rounded down.
    long long wholeSeconds(double nowMs) const;
    // Milliseconds of engine time until the play time reaches its next whole second; nothing
    // while the clock stands.
    std::optional<double> msToNextSecond(double nowMs) const;

private:
    double counted_ = 0;           // play before the last start
    std::optional<double> since_;  // engine time of the last start while running
};

}  // namespace sluice::game

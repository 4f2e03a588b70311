/*
 * Pairs each reported end with a play by treating a channel's plays as a first-in, first-out list:
 * started() adds at the back, finished() takes the front, and latest() looks at the back.
 */
#include "platform/audio/play_ledger.h"

#include <utility>

namespace sluice::platform {

void PlayLedger::started(int channel, Play play) {
    channels_.at(static_cast<size_t>(channel)).push_back(std::move(play));
}

void PlayLedger::finished(int channel, bool stopped) {
    auto& plays = channels_.at(static_cast<size_t>(channel));
    if (plays.empty()) return;
    // Taken out before the callback runs, which may start a play on this very channel.
    Play ended = std::move(plays.front());
    plays.pop_front();
    if (ended.onComplete) ended.onComplete(AudioCompletion{channel, !stopped});
}

const PlayLedger::Play* PlayLedger::latest(int channel) const {
    const auto& plays = channels_.at(static_cast<size_t>(channel));
    return plays.empty() ? nullptr : &plays.back();
}

// One handle can have plays on several channels, and several on one, so the whole ledger is
// searched.
void PlayLedger::dropCallbacks(const AudioHandle& handle) {
    for (auto& plays : channels_) {
        for (auto& play : plays) {
            if (play.handle.get() == &handle) play.onComplete = nullptr;
        }
    }
}

}  // namespace sluice::platform

#pragma once
// The plays started on each channel whose end has not been delivered yet, oldest first.
//
// A channel runs one play at a time and a back end reports the ends of its plays in the order
// they happen, so an end report always belongs to the oldest play still listed for its channel.
// That holds even when a report waits in the queue while a new play starts on the same channel.

#include <array>
#include <deque>
#include <functional>
#include <memory>

#include "platform/audio/audio.h"

namespace sluice::platform {

class PlayLedger {
public:
    struct Play {
        std::shared_ptr<const AudioHandle> handle;  // kept alive while the play runs
        std::function<void(const AudioCompletion&)> onComplete;
    };

    void started(int channel, Play play);
    // The oldest listed play on channel has ended: forgets it, then runs its callback. The
    // callback may call back into the Audio (start another play, even destroy it).
    void finished(int channel, bool stopped);
    // The play started last on channel, or nullptr; it is the one running when the channel is active.
    const Play* latest(int channel) const;
    // The plays of handle end without a callback.
    void dropCallbacks(const AudioHandle& handle);

private:
    std::array<std::deque<Play>, kAudioChannelCount + 1> channels_;  // index 0 unused
};

}  // namespace sluice::platform

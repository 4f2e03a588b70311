#pragma once
// The back end used when no audio device opens: nothing is heard, but the channels behave as
// they would with sound, so the game's audio logic runs unchanged.
//
// - Loading succeeds for any readable, non-empty file (nothing is decoded, so a corrupt file
//   cannot be told from a good one) and fails for a missing or empty one.
// - A play gets a real channel number and the channel is active until the play ends.
// - A play that loops forever runs until stopped. Any other play takes no time: it ends, as
//   completed, at the next drain of the main queue (its completion arrives one drain later),
//   unless it is paused then, in which case it ends at the first drain after it is resumed.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"

namespace sluice::platform {

class MainQueue;

class NullMixer final : public Mixer {
public:
    NullMixer(MainQueue& queue, MixerEvents& events);

    std::string_view name() const override { return "null"; }
    std::unique_ptr<MixerSound> load(const std::filesystem::path& file, AudioKind kind) override;
    bool start(int channel, MixerSound& sound, int loops) override;
    void halt(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isActive(int channel) const override;
    bool isPaused(int channel) const override;

private:
    struct Channel {
        bool active = false;
        bool paused = false;
        bool endDue = false;  // reached its end while paused
        std::uint64_t play = 0;
    };
    struct Channels {
        std::array<Channel, kAudioChannelCount + 1> at;  // index 0 unused
    };

    void scheduleEnd(int channel);
    void end(int channel, std::uint64_t play);

    MainQueue& queue_;
    MixerEvents& events_;
    // Shared with the scheduled ends, which do nothing once this mixer is gone.
    std::shared_ptr<Channels> channels_ = std::make_shared<Channels>();
};

}  // namespace sluice::platform

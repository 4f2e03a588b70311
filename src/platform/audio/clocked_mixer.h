#pragma once
// Runs the plays of a device mixer on a runtime's clock instead of the device's.
//
// A headless runtime's clock is virtual and runs as fast as the machine allows, while a device
// plays in real time: left to the device, whether a sound has ended at a given moment, which
// channels are free and how much decoded data is held for plays would all depend on the load of
// the machine. Here a play is active until its length, times its plays, has passed on the
// runtime's clock, time spent paused not counted; it ends in the first frame at or after that
// and is reported as completed then. The device still runs every play (a listener on SDL's disk
// driver hears them) and is halted when the clock ends a play; its own end reports are ignored.
// A play whose length the device cannot tell lasts until the next frame.

#include <array>
#include <functional>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {

class ClockedMixer final : public Mixer, private MixerEvents {
public:
    using OpenDevice = std::function<std::unique_ptr<Mixer>(MixerEvents&)>;

    // Nullptr when openDevice gives no mixer. The runtime must outlive the mixer.
    static std::unique_ptr<Mixer> open(Runtime& clock, MixerEvents& events, const OpenDevice& openDevice);
    ~ClockedMixer() override;
    ClockedMixer(const ClockedMixer&) = delete;
    ClockedMixer& operator=(const ClockedMixer&) = delete;

    std::string_view name() const override { return device_->name(); }
    std::string problem() const override { return device_->problem(); }
    std::unique_ptr<MixerSound> load(const std::filesystem::path& file, AudioKind kind) override;
    bool start(int channel, MixerSound& sound, int loops) override;
    void halt(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isActive(int channel) const override;
    bool isPaused(int channel) const override;
    bool waitForOutput(double ms) override { return device_->waitForOutput(ms); }

private:
    struct Channel {
        bool active = false;
        bool paused = false;
        bool ends = false;       // false: loops until stopped
        double leftMs = 0;       // of the play, while paused
        double endsAt = 0;       // on the clock, while playing
        TimerId endTimer = 0;
    };

    ClockedMixer(Runtime& clock, MixerEvents& events) : clock_(clock), events_(events) {}
    // The device's reports: the clock decides when plays end.
    void channelFinished(int, bool) override {}
    Channel& at(int channel) { return channels_.at(static_cast<size_t>(channel)); }
    const Channel& at(int channel) const { return channels_.at(static_cast<size_t>(channel)); }
    void scheduleEnd(int channel, double inMs);
    void cancelEnd(Channel& state);
    // Ends the play on channel, on the device too, and reports it.
    void end(int channel, bool stopped);

    Runtime& clock_;
    MixerEvents& events_;
    std::unique_ptr<Mixer> device_;
    std::array<Channel, kAudioChannelCount + 1> channels_;  // index 0 unused
};

}  // namespace sluice::platform

#pragma once
// What an audio back end supplies: decoding files and running plays on channels 1..32. The
// channel rules that every back end shares (choosing channels, replacing plays, completions,
// handle lifetimes) live in MixerAudio above it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"

namespace sluice::platform {

// Decoded or opened data of one file, owned by the back end that made it.
class MixerSound {
public:
    virtual ~MixerSound() = default;
    // How long one play of it lasts; 0 when the back end cannot tell.
    virtual double lengthMs() const { return 0; }
};

// Told by a back end whenever a play ends.
class MixerEvents {
public:
    // Any thread, also from inside a Mixer call. stopped: ended by halt(), not by playing out.
    virtual void channelFinished(int channel, bool stopped) = 0;

protected:
    ~MixerEvents() = default;
};

class Mixer {
public:
    virtual ~Mixer() = default;

    virtual std::string_view name() const = 0;
    // As Audio::outputProblem.
    virtual std::string problem() const { return {}; }
    // Nullptr when the file cannot be decoded.
    virtual std::unique_ptr<MixerSound> load(const std::filesystem::path& file, AudioKind kind) = 0;
    // Starts a play on a channel that is not active; a Stream only on kMusicChannel. loops as in
    // PlayOptions. False when the play did not start.
    virtual bool start(int channel, MixerSound& sound, int loops) = 0;
    // Ends the play on an active channel and reports it as stopped.
    virtual void halt(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual bool isActive(int channel) const = 0;  // playing or paused
    virtual bool isPaused(int channel) const = 0;  // active and paused
    // As Audio::waitForOutput.
    virtual bool waitForOutput(double /*ms*/) { return true; }
};

}  // namespace sluice::platform

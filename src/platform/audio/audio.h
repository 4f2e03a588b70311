#pragma once
// Sound output: streamed music and fully loaded sounds mixed on 32 channels numbered 1..32.
//
// Channel 1 is the music channel: it is the only channel that can carry a streamed handle (the
// mixer has one music stream), and it can carry a loaded sound like any other channel. A channel
// holds one play at a time; starting a play on a busy channel ends the play that was there.
//
// Every call is made on the event thread. Completions are delivered there too, through the
// MainQueue the Audio was created with, when that queue is drained.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sluice::platform {

class MainQueue;
class Runtime;

inline constexpr int kAudioChannelCount = 32;
inline constexpr int kMusicChannel = 1;
inline constexpr int kLoopForever = -1;

enum class AudioKind {
    Stream,  // decoded while it plays; plays on the music channel only
    Sound,   // decoded whole at load time
};

// A loaded file. Shared: a play keeps its handle alive until the play has ended, so a caller may
// drop its reference right after play(). The data goes with Audio::dispose, with the last
// reference, or with the Audio that loaded it, whichever comes first.
class AudioHandle {
public:
    virtual ~AudioHandle() = default;
    virtual AudioKind kind() const = 0;
    virtual const std::filesystem::path& path() const = 0;
    // False once disposed or once the Audio that loaded it is gone; such a handle plays nowhere.
    virtual bool isLoaded() const = 0;
};
using AudioHandlePtr = std::shared_ptr<AudioHandle>;

struct AudioCompletion {
    int channel = 0;
    bool completed = false;  // true: played to its end; false: stopped or replaced before that
};

struct PlayOptions {
    int channel = 0;  // 0: the first free channel above the reserved ones (a stream: channel 1)
    int loops = 0;    // extra repeats after the first play; kLoopForever repeats until stopped
    // Runs once when the play ends, unless its handle was disposed first.
    std::function<void(const AudioCompletion&)> onComplete = nullptr;
};

class Audio {
public:
    virtual ~Audio() = default;

    // "sdl_mixer" or "null".
    virtual std::string_view backendName() const = 0;
    // Why sound is not heard as asked (no audio device, no MP3 decoder); empty when it is, and
    // for a null back end chosen on purpose.
    virtual std::string outputProblem() const { return {}; }

    // Nullptr when the file is missing or cannot be decoded.
    virtual AudioHandlePtr loadStream(const std::filesystem::path& file) = 0;
    virtual AudioHandlePtr loadSound(const std::filesystem::path& file) = 0;
    // Stops every channel playing the handle, drops the completions still due for its plays
    // (their owners may be gone), and releases the data. Harmless on an empty or disposed handle.
    virtual void dispose(const AudioHandlePtr& handle) = 0;

    // The channel the play started on, or 0 when it could not start: no or unloaded handle, a
    // handle of another Audio, a channel outside 0..32, a stream on a channel other than 0 or 1,
    // loops below kLoopForever, no free channel, or a mixer error.
    virtual int play(const AudioHandlePtr& handle, PlayOptions options = {}) = 0;

    // Channel 0 means every channel. Each acts only where it applies (pause on a playing
    // channel, resume on a paused one, stop on an active one); other numbers are ignored.
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void stop(int channel) = 0;

    // Active: playing or paused. Channel 0 asks whether any channel is in that state.
    virtual bool isChannelActive(int channel) const = 0;
    virtual bool isChannelPlaying(int channel) const = 0;
    virtual bool isChannelPaused(int channel) const = 0;

    // Channels 1..count are never chosen for a play without a channel; explicit plays may still
    // use them. count is clamped to 0..32; returns the number now reserved.
    virtual int reserveChannels(int count) = 0;
    virtual int reservedChannels() const = 0;
    // The channel a sound without a channel would get now, or 0 when every one is busy.
    virtual int findFreeChannel() const = 0;

    // Mix with the audio of other applications instead of interrupting it. Desktops always mix,
    // so this does nothing here; game code calls it for the devices that have such a mode.
    virtual void setAmbientMixMode() = 0;

    // Blocks, in real time, until the device has mixed ms more of its output; false when it has
    // not within ms and a few seconds more. For listening to a device (SDL's disk driver) at a
    // given moment, whatever the load of the machine; without a device it returns true at once.
    virtual bool waitForOutput(double ms) = 0;
};

enum class AudioBackend {
    Automatic,  // the SDL_mixer back end, or the null back end when no device opens at all
    Null,       // no output; see null/null_mixer.h for what it reports
};

// Never null. Opens the device on the driver SDL picks or SDL_AUDIODRIVER names, then on SDL's
// dummy driver. Only one SDL_mixer back end exists at a time; while one lives, Automatic gives
// the null back end. The queue must outlive the Audio.
std::unique_ptr<Audio> createAudio(MainQueue& queue, AudioBackend backend = AudioBackend::Automatic);
// The same for a runtime on a virtual clock (headless runs), through its main queue: plays last
// their length on that clock, not on the device's, so what the channels do follows the clock
// alone (see clocked_mixer.h). The runtime must outlive the Audio.
std::unique_ptr<Audio> createClockedAudio(Runtime& clock, AudioBackend backend = AudioBackend::Automatic);

}  // namespace sluice::platform

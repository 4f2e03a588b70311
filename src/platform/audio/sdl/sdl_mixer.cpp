#include "platform/audio/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/audio/sdl/sdl_device.h"
#include "platform/core/sdl_handles.h"

namespace sluice::platform {

namespace {

// Bytes of the device's output a millisecond; 0 while no device is open.
double bytesPerMs() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) return 0;
    return rate * channels * (SDL_AUDIO_BITSIZE(format) / 8.0) / 1000.0;
}

// A loaded chunk holds samples in the device's format.
double deviceMs(Uint32 bytes) {
    const double rate = bytesPerMs();
    return rate > 0 ? bytes / rate : 0;
}

// How long past the asked length waitForOutput waits for a device that runs slow.
constexpr Uint64 kOutputPatienceMs = 10000;

struct SdlChunk final : MixerSound {
    explicit SdlChunk(Mix_Chunk* chunk) : chunk(chunk), length(deviceMs(chunk->alen)) {}
    double lengthMs() const override { return length; }
    ChunkPtr chunk;
    double length;
};

struct SdlMusic final : MixerSound {
    explicit SdlMusic(Mix_Music* music) : music(music), length(std::max(0.0, Mix_MusicDuration(music) * 1000.0)) {}
    double lengthMs() const override { return length; }
    MusicPtr music;
    double length;
};

// SDL_mixer's end hooks take no user data. They run on the audio thread when a play runs out,
// and on the calling thread inside Mix_HaltChannel / Mix_HaltMusic, always under the mixer's
// lock; setting a hook takes that lock too, so once unhooked no hook is still running.
std::atomic<MixerEvents*> g_events{nullptr};
// Set around our own halts: an end reported while it is set was a stop.
thread_local bool t_halting = false;

void onChannelFinished(int sdlChannel) {
    if (auto* events = g_events.load()) events->channelFinished(sdlChannel + 1, t_halting);
}

void onMusicFinished() {
    if (auto* events = g_events.load()) events->channelFinished(kMusicChannel, t_halting);
}

// Output mixed since the device opened; the hook runs on the audio thread after each buffer.
std::atomic<std::uint64_t> g_mixedBytes{0};

void onMixed(void*, Uint8*, int bytes) { g_mixedBytes += static_cast<std::uint64_t>(bytes); }

class HaltScope {
public:
    HaltScope() { t_halting = true; }
    ~HaltScope() { t_halting = false; }
    HaltScope(const HaltScope&) = delete;
    HaltScope& operator=(const HaltScope&) = delete;
};

int sdlChannel(int channel) { return channel - 1; }

bool musicActive(int channel) { return channel == kMusicChannel && Mix_PlayingMusic() != 0; }

// Mix_Playing stays 1 while a channel is paused, and Mix_Paused stays 1 after a paused channel
// was halted, so each only means something together with the other.
bool chunkActive(int channel) { return Mix_Playing(sdlChannel(channel)) != 0; }

}  // namespace

std::unique_ptr<Mixer> SdlMixer::open(MixerEvents& events) {
    MixerEvents* none = nullptr;
    if (!g_events.compare_exchange_strong(none, &events)) return nullptr;
    std::string problem;
    if (!sdl_audio::openDevice(problem)) {
        g_events = nullptr;
        return nullptr;
    }
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onMusicFinished);
    g_mixedBytes = 0;
    Mix_SetPostMix(onMixed, nullptr);
    return std::unique_ptr<Mixer>(new SdlMixer(std::move(problem)));
}

SdlMixer::~SdlMixer() {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    sdl_audio::closeDevice();
    g_events = nullptr;
}

std::unique_ptr<MixerSound> SdlMixer::load(const std::filesystem::path& file, AudioKind kind) {
    const std::string name = file.string();
    if (kind == AudioKind::Stream) {
        if (Mix_Music* music = Mix_LoadMUS(name.c_str())) return std::make_unique<SdlMusic>(music);
    } else {
        if (Mix_Chunk* chunk = Mix_LoadWAV(name.c_str())) return std::make_unique<SdlChunk>(chunk);
    }
    SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "cannot load %s: %s", name.c_str(), Mix_GetError());
    return nullptr;
}

bool SdlMixer::start(int channel, MixerSound& sound, int loops) {
    if (auto* music = dynamic_cast<SdlMusic*>(&sound)) {
        if (channel != kMusicChannel) return false;
        // Mix_PlayMusic counts plays, not repeats: 0 and 1 both play once.
        const int plays = loops == kLoopForever ? -1 : loops + 1;
        return Mix_PlayMusic(music->music.get(), plays) == 0;
    }
    if (auto* chunk = dynamic_cast<SdlChunk*>(&sound)) {
        return Mix_PlayChannel(sdlChannel(channel), chunk->chunk.get(), loops) == sdlChannel(channel);
    }
    return false;
}

void SdlMixer::halt(int channel) {
    HaltScope scope;
    if (musicActive(channel)) Mix_HaltMusic();
    if (chunkActive(channel)) Mix_HaltChannel(sdlChannel(channel));
}

void SdlMixer::pause(int channel) {
    if (musicActive(channel)) Mix_PauseMusic();
    if (chunkActive(channel)) {
        // SDL_mixer records a pause as the tick count and reads 0 as "not paused", so a pause
        // within the first millisecond after SDL started would be lost.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
        Mix_Pause(sdlChannel(channel));
    }
}

void SdlMixer::resume(int channel) {
    if (musicActive(channel)) Mix_ResumeMusic();
    if (chunkActive(channel)) Mix_Resume(sdlChannel(channel));
}

bool SdlMixer::waitForOutput(double ms) {
    const double rate = bytesPerMs();
    if (rate <= 0 || ms < 0) return false;
    const auto target = g_mixedBytes.load() + static_cast<std::uint64_t>(std::ceil(ms * rate));
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(ms) + kOutputPatienceMs;
    while (g_mixedBytes.load() < target) {
        if (SDL_GetTicks64() > deadline) return false;
        SDL_Delay(1);
    }
    return true;
}

bool SdlMixer::isActive(int channel) const { return musicActive(channel) || chunkActive(channel); }

bool SdlMixer::isPaused(int channel) const {
    return (musicActive(channel) && Mix_PausedMusic() != 0) ||
           (chunkActive(channel) && Mix_Paused(sdlChannel(channel)) != 0);
}

}  // namespace sluice::platform

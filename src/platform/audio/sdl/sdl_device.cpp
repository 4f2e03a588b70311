#include "platform/audio/sdl/sdl_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <optional>
#include <string>

#include "platform/audio/audio.h"

namespace sluice::platform::sdl_audio {

namespace {

constexpr const char* kFallbackDriver = "dummy";

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Format fixed, rate and layout as the device likes: SDL_mixer converts on load.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0) {
        return true;
    }
    // Without a sound card SDL settles on ALSA, whose device then fails to open; the driver
    // choice is only made again by a fresh init.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// The dummy driver has to override SDL_AUDIODRIVER from the environment, and must not stay in
// force for the next device opened in this process.
bool tryOpenOnFallbackDriver() {
    const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (chosen && SDL_strcasecmp(chosen, kFallbackDriver) == 0) return false;
    std::optional<std::string> setInCode;
    if (chosen && !SDL_getenv(SDL_HINT_AUDIODRIVER)) setInCode = chosen;

    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kFallbackDriver, SDL_HINT_OVERRIDE);
    const bool opened = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (setInCode) SDL_SetHint(SDL_HINT_AUDIODRIVER, setInCode->c_str());
    return opened;
}

}  // namespace

bool openDevice(std::string& problem) {
    problem.clear();
    if (!tryOpen()) {
        const std::string reason = SDL_GetError();
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "no audio device (%s); trying the %s driver", reason.c_str(),
                    kFallbackDriver);
        if (!tryOpenOnFallbackDriver()) {
            SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "no audio device at all (%s)", SDL_GetError());
            return false;
        }
        problem = "no audio device (" + reason + "): sound goes to SDL's " + kFallbackDriver +
                  " driver and is not heard";
    }
    // Without the MP3 decoder other formats still load; MP3 files then give no handle.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "no MP3 decoder: %s", Mix_GetError());
        if (!problem.empty()) problem += "; ";
        problem += std::string("no MP3 decoder (") + Mix_GetError() + "): music and sounds do not load";
    }
    Mix_AllocateChannels(kAudioChannelCount);
    return true;
}

void closeDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sluice::platform::sdl_audio

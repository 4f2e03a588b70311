#pragma once
// Opening and closing SDL's audio subsystem and SDL_mixer's device, with the fallback that
// machines without a sound card need.

#include <string>

namespace sluice::platform::sdl_audio {

inline constexpr int kFrequency = 44100;
inline constexpr int kOutputChannels = 2;
// Frames per mix: about 23 ms at 44.1 kHz, short enough that a click follows its tap.
inline constexpr int kChunkFrames = 1024;

// Inits the audio subsystem and opens the mixer with kAudioChannelCount channels, first on the
// driver SDL chooses (SDL_AUDIODRIVER when set), then on the dummy driver. False when neither
// opens; nothing is left initialised then. problem: why sound will not be heard although a
// device opened (the dummy driver stood in, no MP3 decoder); empty otherwise.
bool openDevice(std::string& problem);
inline bool openDevice() {
    std::string ignored;
    return openDevice(ignored);
}
// Undoes a successful openDevice().
void closeDevice();

}  // namespace sluice::platform::sdl_audio

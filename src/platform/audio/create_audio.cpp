#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/audio/null/null_mixer.h"
#include "platform/audio/sdl/sdl_mixer.h"

namespace sluice::platform {

std::unique_ptr<Audio> createAudio(MainQueue& queue, AudioBackend backend) {
    std::string problem;
    if (backend == AudioBackend::Automatic) {
        if (auto audio = MixerAudio::create(queue, SdlMixer::open)) return audio;
        problem = "no audio device opens, not even SDL's dummy driver: the game runs without sound";
    }
    return MixerAudio::create(
        queue, [&queue](MixerEvents& events) { return std::make_unique<NullMixer>(queue, events); },
        std::move(problem));
}

}  // namespace sluice::platform

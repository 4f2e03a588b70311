#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/audio/null/null_mixer.h"
#include "platform/audio/sdl/sdl_mixer.h"

namespace sluice::platform {

std::unique_ptr<Audio> createAudio(MainQueue& queue, AudioBackend backend) {
    if (backend == AudioBackend::Automatic) {
        if (auto audio = MixerAudio::create(queue, SdlMixer::open)) return audio;
    }
    return MixerAudio::create(queue, [&queue](MixerEvents& events) {
        return std::make_unique<NullMixer>(queue, events);
    });
}

}  // namespace sluice::platform

/*
 * Builds the Audio for a requested back end, with or without a runtime's clock. Both public
 * functions go through create(), which tries the device for Automatic and settles on the silent
 * NullMixer when that gives nothing or another back end was asked for. With a clock, either mixer
 * is opened inside a ClockedMixer, and completions go through that runtime's main queue.
 */
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/clocked_mixer.h"
#include "platform/audio/mixer_audio.h"
#include "platform/audio/null/null_mixer.h"
#include "platform/audio/sdl/sdl_mixer.h"

namespace sluice::platform {

namespace {

using OpenMixer = MixerAudio::OpenMixer;

std::unique_ptr<Audio> create(MainQueue& queue, AudioBackend backend, Runtime* clock) {
    const auto onClock = [clock](OpenMixer device) -> OpenMixer {
        if (!clock) return device;
        return [clock, device](MixerEvents& events) { return ClockedMixer::open(*clock, events, device); };
    };
    std::string problem;
    if (backend == AudioBackend::Automatic) {
        if (auto audio = MixerAudio::create(queue, onClock(SdlMixer::open))) return audio;
        problem = "no audio device opens, not even SDL's dummy driver: the game runs without sound";
    }
    // problem is still empty unless the device was tried and failed, so asking for silence is not
    // reported as a problem.
    return MixerAudio::create(
        queue, onClock([&queue](MixerEvents& events) { return std::make_unique<NullMixer>(queue, events); }),
        std::move(problem));
}

}  // namespace

std::unique_ptr<Audio> createAudio(MainQueue& queue, AudioBackend backend) { return create(queue, backend, nullptr); }

std::unique_ptr<Audio> createClockedAudio(Runtime& clock, AudioBackend backend) {
    return create(clock.mainQueue(), backend, &clock);
}

}  // namespace sluice::platform

#pragma once
// The SDL_mixer back end. Channel n is SDL_mixer's channel n - 1; channel 1 also carries
// SDL_mixer's music stream, so its state is that of whichever of the two holds the play.

#include <memory>

#include "platform/audio/mixer.h"

namespace sluice::platform {

class SdlMixer final : public Mixer {
public:
    // Nullptr when no device opens, or when another SdlMixer exists (SDL_mixer's end hooks
    // are process-wide).
    static std::unique_ptr<Mixer> open(MixerEvents& events);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    std::string_view name() const override { return "sdl_mixer"; }
    std::string problem() const override { return problem_; }
    std::unique_ptr<MixerSound> load(const std::filesystem::path& file, AudioKind kind) override;
    bool start(int channel, MixerSound& sound, int loops) override;
    void halt(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isActive(int channel) const override;
    bool isPaused(int channel) const override;
    bool waitForOutput(double ms) override;

private:
    explicit SdlMixer(std::string problem) : problem_(std::move(problem)) {}
    std::string problem_;
};

}  // namespace sluice::platform

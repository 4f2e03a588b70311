#pragma once
// The Audio of every back end: channel choice, replacing plays, completions through the main
// queue and handle lifetimes, over a Mixer that only runs plays.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/mixer.h"
#include "platform/audio/play_ledger.h"

namespace sluice::platform {

class MixerHandle;

class MixerAudio final : public Audio {
public:
    using OpenMixer = std::function<std::unique_ptr<Mixer>(MixerEvents&)>;

    // Nullptr when openMixer gives no mixer. problem: why this back end stands in for another
    // (outputProblem), when the mixer itself does not say.
    static std::unique_ptr<Audio> create(MainQueue& queue, const OpenMixer& openMixer, std::string problem = {});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    std::string_view backendName() const override;
    std::string outputProblem() const override;
    AudioHandlePtr loadStream(const std::filesystem::path& file) override;
    AudioHandlePtr loadSound(const std::filesystem::path& file) override;
    void dispose(const AudioHandlePtr& handle) override;
    int play(const AudioHandlePtr& handle, PlayOptions options) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void stop(int channel) override;
    bool isChannelActive(int channel) const override;
    bool isChannelPlaying(int channel) const override;
    bool isChannelPaused(int channel) const override;
    int reserveChannels(int count) override;
    int reservedChannels() const override { return reserved_; }
    int findFreeChannel() const override;
    void setAmbientMixMode() override {}
    bool waitForOutput(double ms) override { return mixer_->waitForOutput(ms); }

private:
    // Hands end reports, from whatever thread, to the ledger on the event thread. Holds the
    // ledger weakly: a report drained after this Audio is gone finds nothing and does nothing.
    class QueuedEvents final : public MixerEvents {
    public:
        QueuedEvents(MainQueue& queue, std::weak_ptr<PlayLedger> ledger)
            : queue_(queue), ledger_(std::move(ledger)) {}
        void channelFinished(int channel, bool stopped) override;

    private:
        MainQueue& queue_;
        const std::weak_ptr<PlayLedger> ledger_;
    };

    explicit MixerAudio(MainQueue& queue);
    AudioHandlePtr load(const std::filesystem::path& file, AudioKind kind);
    std::shared_ptr<MixerHandle> ownHandle(const AudioHandlePtr& handle) const;
    int chooseChannel(AudioKind kind, int requested) const;
    // Runs action on channel, or on every channel when channel is 0; ignores other numbers.
    void forChannels(int channel, const std::function<void(int)>& action) const;
    bool anyChannel(int channel, const std::function<bool(int)>& test) const;

    // Declared in this order so that the mixer goes first and the ledger last.
    std::shared_ptr<PlayLedger> ledger_;
    QueuedEvents events_;
    std::unique_ptr<Mixer> mixer_;
    std::vector<std::weak_ptr<MixerHandle>> handles_;
    int reserved_ = 0;
    std::string problem_;
};

}  // namespace sluice::platform

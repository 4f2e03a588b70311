/*
 * Turns requests on handles and channel numbers into calls on one Mixer, and matches the ends it
 * reports to the plays it started. play() checks the handle, picks a channel, halts what runs
 * there, starts the mixer and only then lists the play in the ledger. End reports travel back
 * through the main queue to the ledger, which runs the callbacks. Whether a channel is busy is
 * asked of the mixer each time; the ledger tells which play a channel got last.
 */
#include "platform/audio/mixer_audio.h"

#include <algorithm>
#include <system_error>

#include "platform/runtime/main_queue.h"

namespace sluice::platform {

class MixerHandle final : public AudioHandle {
public:
    MixerHandle(const MixerAudio* owner, AudioKind kind, std::filesystem::path path,
                std::unique_ptr<MixerSound> sound)
        : owner_(owner), kind_(kind), path_(std::move(path)), sound_(std::move(sound)) {}

    AudioKind kind() const override { return kind_; }
    const std::filesystem::path& path() const override { return path_; }
    bool isLoaded() const override { return sound_ != nullptr; }

    const MixerAudio* owner() const { return owner_; }
    MixerSound* sound() const { return sound_.get(); }
    // The back end's data must go while its mixer still runs.
    void release() { sound_.reset(); }

private:
    const MixerAudio* owner_;
    AudioKind kind_;
    std::filesystem::path path_;
    std::unique_ptr<MixerSound> sound_;
};

namespace {

bool validChannel(int channel) { return channel >= 1 && channel <= kAudioChannelCount; }

}  // namespace

// A report can come from the audio thread or from inside halt(), so posting it keeps callbacks out
// of both. The locked pointer also keeps the ledger alive through a callback that destroys this
// Audio.
void MixerAudio::QueuedEvents::channelFinished(int channel, bool stopped) {
    queue_.post([ledger = ledger_, channel, stopped] {
        if (auto alive = ledger.lock()) alive->finished(channel, stopped);
    });
}

MixerAudio::MixerAudio(MainQueue& queue)
    : ledger_(std::make_shared<PlayLedger>()), events_(queue, ledger_) {}

std::unique_ptr<Audio> MixerAudio::create(MainQueue& queue, const OpenMixer& openMixer, std::string problem) {
    std::unique_ptr<MixerAudio> audio(new MixerAudio(queue));
    // The mixer may report to events_ for as long as it lives, so it is opened on the member of an
    // object already in its final place on the heap.
    audio->mixer_ = openMixer(audio->events_);
    if (!audio->mixer_) return nullptr;
    audio->problem_ = std::move(problem);
    return audio;
}

MixerAudio::~MixerAudio() {
    if (!mixer_) return;
    // Handles may outlive this Audio; their data may not outlive the mixer that made it.
    for (const auto& weak : handles_) {
        if (auto handle = weak.lock()) handle->release();
    }
    mixer_.reset();
}

std::string_view MixerAudio::backendName() const { return mixer_->name(); }

std::string MixerAudio::outputProblem() const {
    std::string own = mixer_->problem();
    return own.empty() ? problem_ : own;
}

AudioHandlePtr MixerAudio::loadStream(const std::filesystem::path& file) {
    return load(file, AudioKind::Stream);
}

AudioHandlePtr MixerAudio::loadSound(const std::filesystem::path& file) {
    return load(file, AudioKind::Sound);
}

AudioHandlePtr MixerAudio::load(const std::filesystem::path& file, AudioKind kind) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    auto sound = mixer_->load(file, kind);
    if (!sound) return nullptr;
    auto handle = std::make_shared<MixerHandle>(this, kind, file, std::move(sound));
    // Pruning at each load keeps the list from growing with handles that were dropped without
    // dispose().
    std::erase_if(handles_, [](const auto& weak) { return weak.expired(); });
    handles_.push_back(handle);
    return handle;
}

std::shared_ptr<MixerHandle> MixerAudio::ownHandle(const AudioHandlePtr& handle) const {
    // The cast turns a null or foreign handle into null; the owner test refuses handles of another
    // MixerAudio, and isLoaded() those already disposed.
    auto own = std::dynamic_pointer_cast<MixerHandle>(handle);
    if (!own || own->owner() != this || !own->isLoaded()) return nullptr;
    return own;
}

void MixerAudio::dispose(const AudioHandlePtr& handle) {
    auto own = ownHandle(handle);
    if (!own) return;
    // The entries stay listed without their callbacks, so end reports still waiting in the queue
    // keep matching the right plays.
    ledger_->dropCallbacks(*own);
    for (int channel = 1; channel <= kAudioChannelCount; ++channel) {
        const auto* current = ledger_->latest(channel);
        // The last play listed may already have ended with its report undelivered, so the mixer
        // must confirm that the channel still runs.
        if (current && current->handle == own && mixer_->isActive(channel)) mixer_->halt(channel);
    }
    own->release();
}

// A Stream without a channel is refused while music plays, but one that names kMusicChannel
// replaces it. A Sound that names a channel may take a reserved or busy one: with 4 reserved,
// request 0 searches from 5 upwards, while request 2 gives 2.
int MixerAudio::chooseChannel(AudioKind kind, int requested) const {
    if (kind == AudioKind::Stream) {
        if (requested == 0) return mixer_->isActive(kMusicChannel) ? 0 : kMusicChannel;
        return requested == kMusicChannel ? kMusicChannel : 0;
    }
    if (requested == 0) return findFreeChannel();
    return validChannel(requested) ? requested : 0;
}

int MixerAudio::play(const AudioHandlePtr& handle, PlayOptions options) {
    auto own = ownHandle(handle);
    if (!own || options.loops < kLoopForever) return 0;
    const int channel = chooseChannel(own->kind(), options.channel);
    if (channel == 0) return 0;
    // The old play's stop report is drained after the new play is listed: the ledger then holds
    // old, new, and the report removes the old one from the front.
    if (mixer_->isActive(channel)) mixer_->halt(channel);
    if (!mixer_->start(channel, *own->sound(), options.loops)) return 0;
    // Recorded after the start: an end report for this play is only drained later, on this thread.
    ledger_->started(channel, PlayLedger::Play{own, std::move(options.onComplete)});
    return channel;
}

void MixerAudio::forChannels(int channel, const std::function<void(int)>& action) const {
    if (channel == 0) {
        for (int each = 1; each <= kAudioChannelCount; ++each) action(each);
    } else if (validChannel(channel)) {
        action(channel);
    }
}

bool MixerAudio::anyChannel(int channel, const std::function<bool(int)>& test) const {
    if (channel != 0) return validChannel(channel) && test(channel);
    for (int each = 1; each <= kAudioChannelCount; ++each) {
        if (test(each)) return true;
    }
    return false;
}

void MixerAudio::pause(int channel) {
    forChannels(channel, [this](int each) {
        if (mixer_->isActive(each) && !mixer_->isPaused(each)) mixer_->pause(each);
    });
}

void MixerAudio::resume(int channel) {
    forChannels(channel, [this](int each) {
        if (mixer_->isPaused(each)) mixer_->resume(each);
    });
}

void MixerAudio::stop(int channel) {
    forChannels(channel, [this](int each) {
        if (mixer_->isActive(each)) mixer_->halt(each);
    });
}

bool MixerAudio::isChannelActive(int channel) const {
    return anyChannel(channel, [this](int each) { return mixer_->isActive(each); });
}

// With channel 0, one playing and one paused channel make both this and isChannelPaused() true.
bool MixerAudio::isChannelPlaying(int channel) const {
    return anyChannel(channel, [this](int each) {
        return mixer_->isActive(each) && !mixer_->isPaused(each);
    });
}

bool MixerAudio::isChannelPaused(int channel) const {
    return anyChannel(channel, [this](int each) { return mixer_->isPaused(each); });
}

int MixerAudio::reserveChannels(int count) {
    // A count of -3 becomes 0. One above the channel count reserves them all, and
    // findFreeChannel() then has nothing to search and returns 0.
    reserved_ = std::clamp(count, 0, kAudioChannelCount);
    return reserved_;
}

int MixerAudio::findFreeChannel() const {
    for (int channel = reserved_ + 1; channel <= kAudioChannelCount; ++channel) {
        if (!mixer_->isActive(channel)) return channel;
    }
    return 0;
}

}  // namespace sluice::platform

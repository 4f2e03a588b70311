/*
 * Keeps the state of channels without any sound, and makes finite plays end through the main
 * queue. start() posts an end, which end() later applies, puts off or ignores, depending on what
 * happened to the channel since. A halt is reported at once, from inside the call, while a play
 * that runs out is reported from the drain.
 */
#include "platform/audio/null/null_mixer.h"

#include <system_error>

#include "platform/runtime/main_queue.h"

namespace sluice::platform {

namespace {

struct NullSound final : MixerSound {};

}  // namespace

NullMixer::NullMixer(MainQueue& queue, MixerEvents& events) : queue_(queue), events_(events) {}

std::unique_ptr<MixerSound> NullMixer::load(const std::filesystem::path& file, AudioKind) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size == 0) return nullptr;
    return std::make_unique<NullSound>();
}

bool NullMixer::start(int channel, MixerSound&, int loops) {
    auto& state = channels_->at.at(static_cast<size_t>(channel));
    // Counting on from the channel's previous play is what tells ends apart: if play 1 is halted
    // and play 2 starts before the drain, end(channel, 1) finds 2 and does nothing.
    state = Channel{.active = true, .paused = false, .endDue = false, .play = state.play + 1};
    if (loops != kLoopForever) scheduleEnd(channel);
    return true;
}

void NullMixer::scheduleEnd(int channel) {
    const auto play = channels_->at.at(static_cast<size_t>(channel)).play;
    queue_.post([this, alive = std::weak_ptr<Channels>(channels_), channel, play] {
        if (alive.lock()) end(channel, play);
    });
}

void NullMixer::end(int channel, std::uint64_t play) {
    auto& state = channels_->at.at(static_cast<size_t>(channel));
    if (!state.active || state.play != play) return;  // stopped or replaced meanwhile
    if (state.paused) {
        state.endDue = true;
        return;
    }
    state.active = false;
    events_.channelFinished(channel, false);
}

void NullMixer::halt(int channel) {
    auto& state = channels_->at.at(static_cast<size_t>(channel));
    if (!state.active) return;
    state.active = false;
    state.paused = false;
    state.endDue = false;
    events_.channelFinished(channel, true);
}

void NullMixer::pause(int channel) {
    auto& state = channels_->at.at(static_cast<size_t>(channel));
    if (state.active) state.paused = true;
}

void NullMixer::resume(int channel) {
    auto& state = channels_->at.at(static_cast<size_t>(channel));
    if (!state.active || !state.paused) return;
    state.paused = false;
    // If no end came due during the pause, the one start() posted is still queued, or the play
    // loops forever, so nothing is posted here.
    if (state.endDue) {
        state.endDue = false;
        scheduleEnd(channel);
    }
}

bool NullMixer::isActive(int channel) const {
    return channels_->at.at(static_cast<size_t>(channel)).active;
}

bool NullMixer::isPaused(int channel) const {
    return channels_->at.at(static_cast<size_t>(channel)).paused;  // halt() clears it
}

}  // namespace sluice::platform

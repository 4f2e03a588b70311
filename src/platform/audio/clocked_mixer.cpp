/*
 * Puts a clock of the runtime's between callers and a device mixer, so that plays end by that
 * clock. The device loads and sounds the files, while the channel states kept here answer what is
 * active or paused. Starting a play sets a timer, pausing turns it into time left, and resuming
 * sets it again. Timer and halt both finish in end, which tells the listener.
 */
#include "platform/audio/clocked_mixer.h"

#include <algorithm>

namespace sluice::platform {

std::unique_ptr<Mixer> ClockedMixer::open(Runtime& clock, MixerEvents& events, const OpenDevice& openDevice) {
    std::unique_ptr<ClockedMixer> mixer(new ClockedMixer(clock, events));
    // The opener receives the mixer itself, so the object has to exist before its device.
    mixer->device_ = openDevice(*mixer);
    if (!mixer->device_) return nullptr;
    return mixer;
}

ClockedMixer::~ClockedMixer() {
    // The timers hold this, so one left running would call into a destroyed object.
    for (auto& state : channels_) cancelEnd(state);
    device_.reset();
}

std::unique_ptr<MixerSound> ClockedMixer::load(const std::filesystem::path& file, AudioKind kind) {
    return device_->load(file, kind);
}

bool ClockedMixer::start(int channel, MixerSound& sound, int loops) {
    // The device may still run a play that has ended here; starting replaces it.
    if (!device_->start(channel, sound, loops)) return false;
    Channel& state = at(channel);
    // Must precede the overwrite, which would lose the old timer's number and let that timer end
    // the new play.
    cancelEnd(state);
    state = Channel{.active = true, .ends = loops != kLoopForever};
    // loops counts extra repeats: a 2000 ms sound with loops 2 ends after 6000 ms.
    if (state.ends) scheduleEnd(channel, sound.lengthMs() * (loops + 1));
    return true;
}

void ClockedMixer::scheduleEnd(int channel, double inMs) {
    Channel& state = at(channel);
    state.endsAt = clock_.now() + inMs;
    state.endTimer = clock_.performWithDelay(inMs, [this, channel] {
        // This timer has already fired, so its number is cleared before end tries to cancel it.
        at(channel).endTimer = 0;
        end(channel, false);
    });
}

void ClockedMixer::cancelEnd(Channel& state) {
    if (state.endTimer != 0) clock_.cancelTimer(state.endTimer);
    state.endTimer = 0;
}

void ClockedMixer::end(int channel, bool stopped) {
    Channel& state = at(channel);
    cancelEnd(state);
    // Cleared before the listener is told, so a play it starts on this channel is not wiped
    // afterwards.
    state = Channel{};
    if (device_->isActive(channel)) device_->halt(channel);
    events_.channelFinished(channel, stopped);
}

void ClockedMixer::halt(int channel) {
    if (at(channel).active) end(channel, true);
}

void ClockedMixer::pause(int channel) {
    Channel& state = at(channel);
    if (!state.active || state.paused) return;
    state.paused = true;
    if (state.ends) {
        // A play due to end at 5000 and paused at 3200 keeps 1800 ms; the clamp covers an end
        // already passed.
        state.leftMs = std::max(0.0, state.endsAt - clock_.now());
        cancelEnd(state);
    }
    if (device_->isActive(channel) && !device_->isPaused(channel)) device_->pause(channel);
}

void ClockedMixer::resume(int channel) {
    Channel& state = at(channel);
    if (!state.active || !state.paused) return;
    state.paused = false;
    if (state.ends) scheduleEnd(channel, state.leftMs);
    // The device may have finished its own play earlier, so it is resumed only if it is paused.
    if (device_->isPaused(channel)) device_->resume(channel);
}

bool ClockedMixer::isActive(int channel) const { return at(channel).active; }

bool ClockedMixer::isPaused(int channel) const { return at(channel).paused; }

}  // namespace sluice::platform

/*
 * Plays one music track at a time on a reserved channel and short sounds on the channels after it,
 * doing nothing when the platform has no audio device. The current track's handle and name are
 * held from playMusic until stopMusic, while a sound's handle belongs to its own completion
 * callback. The listener added by init pauses and resumes both groups with the application, and
 * reset removes it.
 */
#include "common/audio/mgr_audio.h"

#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "common/toolkit/safe_call.h"

namespace sluice {

// A stored false is not a JSON number, so it leaves the switch on; 0 and 0.0 turn it off.
bool MgrAudio::settingOff(std::string_view key) {
    auto v = mgr_settings.get(key);
    return v && v->is_number() && v->get<double>() == 0;
}

platform::Audio* MgrAudio::device() {
    return platform::hasCurrent() ? platform::current().audio() : nullptr;
}

template <class Fn>
void MgrAudio::eachSoundChannel(Fn&& fn) {
    platform::Audio* audio = device();
    if (!audio) return;
    for (int channel = MUSIC_CHANNEL + 1; channel <= platform::kAudioChannelCount; ++channel) fn(*audio, channel);
}

void MgrAudio::init() {
    musicHandle_.reset();
    musicId_.clear();
    if (platform::Audio* audio = device()) {
        audio->setAmbientMixMode();
        audio->reserveChannels(MUSIC_CHANNEL);
    }
    // A listener_ of 0 means none is registered, so a second init adds no second listener.
    if (platform::hasCurrent() && listener_ == 0) {
        listener_ = platform::current().addSystemListener([this](platform::SystemEvent event) {
            safe_call("mgr_audio.onSystemResume", nullptr, [this, event] { onSystemCall(event); });
        });
    }
}

void MgrAudio::reset() {
    stopAudio();
    if (listener_ && platform::hasCurrent()) platform::current().removeSystemListener(listener_);
    listener_ = 0;
    musicHandle_.reset();
    musicId_.clear();
}

void MgrAudio::onSystemCall(platform::SystemEvent event) {
    switch (event) {
        case platform::SystemEvent::Suspend: pauseAudio(); break;
        case platform::SystemEvent::Resume:
            // The mix mode is applied again before any channel restarts, so the audio resumes
            // under it.
            if (platform::Audio* audio = device()) audio->setAmbientMixMode();
            resumeAudio();
            break;
        case platform::SystemEvent::Start:
        case platform::SystemEvent::Exit: break;
    }
}

void MgrAudio::playMusic(const std::string& name) {
    if (cfg.flag("debugdisabledaudio")) return;
    // Music switched off leaves a playing track alone; turning it off is stopMusic's job.
    if (settingOff("Settings.Music")) return;
    if (musicId_ == name) return;
    // The old track goes before the new one is loaded. If loading fails, musicId_ stays empty and
    // the next call with that name tries again.
    stopMusic();
    platform::Audio* audio = device();
    auto handle = mgr_res.loadStream("audio/m_" + name + ".mp3");
    if (!audio || !handle) return;
    musicId_ = name;
    musicHandle_ = handle;
    if (audio->play(handle, {.channel = MUSIC_CHANNEL, .loops = platform::kLoopForever}) == 0) {
        log.error("playMusic Error", name);
    }
}

void MgrAudio::stopMusic() {
    platform::Audio* audio = device();
    // The channel is stopped before its handle is disposed, so the device is not left playing a
    // released stream. Handle and name are cleared even without a device.
    if (audio && audio->isChannelActive(MUSIC_CHANNEL)) audio->stop(MUSIC_CHANNEL);
    if (musicHandle_ && audio) audio->dispose(musicHandle_);
    musicHandle_.reset();
    musicId_.clear();
}

void MgrAudio::pauseMusic() {
    platform::Audio* audio = device();
    if (audio && audio->isChannelPlaying(MUSIC_CHANNEL)) audio->pause(MUSIC_CHANNEL);
}

void MgrAudio::resumeMusic() {
    platform::Audio* audio = device();
    if (audio && audio->isChannelPaused(MUSIC_CHANNEL)) audio->resume(MUSIC_CHANNEL);
}

void MgrAudio::playSound(const std::string& name, std::optional<int> times) {
    // times counts plays and loops counts repeats: 3 gives 2, and no value gives 0. A times of 0
    // gives -1, which is raised to 0 below, so the sound still plays once.
    const int loops = times ? *times - 1 : 0;
    if (cfg.flag("debugdisabledaudio")) return;
    if (settingOff("Settings.Sound")) return;
    platform::Audio* audio = device();
    auto handle = mgr_res.loadSound("audio/s_" + name + ".mp3");
    if (!audio || !handle) return;
    // Sounds are loaded for each play and released when it ends, so none stays in memory.
    const int channel = audio->play(handle, {.channel = 0, .loops = std::max(loops, 0),
                                             .onComplete = [handle](const platform::AudioCompletion&) {
                                                 log.debug("audiocomplete");
                                                 // The device is looked up again because it may be
                                                 // gone by the time the sound ends.
                                                 if (platform::Audio* a = device()) a->dispose(handle);
                                             }});
    if (channel == 0) {
        if (times) {
            log.error("playSound Error", name, loops);
        } else {
            log.error("playSound Error", name);
        }
        // Nothing started, so the handle is released here instead of at the end of playback.
        audio->dispose(handle);
    }
}

void MgrAudio::stopSound() {
    eachSoundChannel([](platform::Audio& a, int ch) {
        if (a.isChannelActive(ch)) a.stop(ch);
    });
}

void MgrAudio::pauseSound() {
    eachSoundChannel([](platform::Audio& a, int ch) {
        if (a.isChannelPlaying(ch)) a.pause(ch);
    });
}

void MgrAudio::resumeSound() {
    eachSoundChannel([](platform::Audio& a, int ch) {
        if (a.isChannelPaused(ch)) a.resume(ch);
    });
}

void MgrAudio::stopAudio() {
    stopSound();
    stopMusic();
}

void MgrAudio::pauseAudio() {
    pauseSound();
    pauseMusic();
}

// Channels that are not paused are left alone, so a call with nothing paused changes nothing.
void MgrAudio::resumeAudio() {
    resumeSound();
    resumeMusic();
}

}  // namespace sluice

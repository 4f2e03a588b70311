#pragma once
// Music and sound effects by short name: one looping music track on channel 1, any number of
// sounds on the channels 2..32. The player's switches are read on every play; all audio pauses
// while the application is suspended.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/platform.h"
#include "platform/audio/audio.h"

namespace sluice {

class MgrAudio {
public:
    static constexpr int MUSIC_CHANNEL = 1;

    // Ambient mix mode, the music channel reserved, and the application events listened to.
    void init();
    // The track audio/m_<name>.mp3, looping, unless it already plays or music is off.
    void playMusic(const std::string& name);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // The sound audio/s_<name>.mp3, once or times times.
    void playSound(const std::string& name, std::optional<int> times = std::nullopt);
    void stopSound();
    void pauseSound();
    void resumeSound();
    void stopAudio();
    void pauseAudio();
    void resumeAudio();
    void onSystemCall(platform::SystemEvent event);

    // A player's switch ("Settings.Music", "Settings.Sound") is off only when it holds the
    // number 0; any other value, or none, is on.
    static bool settingOff(std::string_view key);

    const std::string& musicId() const { return musicId_; }
    // Back to the state before init (tests).
    void reset();

private:
    static platform::Audio* device();
    template <class Fn>
    void eachSoundChannel(Fn&& fn);

    platform::AudioHandlePtr musicHandle_;
    std::string musicId_;
    uint64_t listener_ = 0;
};

inline MgrAudio mgr_audio;

}  // namespace sluice

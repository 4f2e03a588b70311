#include "common/audio/mgr_audio.h"

#include <gtest/gtest.h>

#include "common/core_test_env.h"
#include "support/audio_test_support.h"

namespace sluice {
namespace {

using platform::SystemEvent;
namespace pt = platform::testing;
namespace fs = std::filesystem;

class MgrAudioTest : public testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        fs::create_directories(resPath("audio"));
        if (!pt::writeSineMp3(resPath("audio/s_tone.mp3"), 100) || !pt::writeSineMp3(resPath("audio/m_bg.mp3"), 1500) ||
            !pt::writeSineMp3(resPath("audio/m_other.mp3"), 1500)) {
            GTEST_SKIP() << "sox cannot write MP3 files here";
        }
        writeRes("dat/defsettings.jsn", R"({"Settings.Music": 1, "Settings.Sound": 1})");
    }
    void TearDown() override {
        game::resetServicesForTests();
        if (platform_) platform_->setAudio(nullptr);
        audio_.reset();
        CoreEnv::TearDown();
    }
    void openAudio(const std::string& driver) {
        env_.set("SDL_AUDIODRIVER", driver);
        if (driver == "disk") env_.set("SDL_DISKAUDIOFILE", (root_ / "out.raw").string());
        audio_ = platform::createAudio(queue_);
        ASSERT_EQ(audio_->backendName(), "sdl_mixer");
        platform_->setAudio(audio_.get());
        mgr_settings.init();
        mgr_audio.init();
    }
    platform::Audio& audio() { return *audio_; }

    pt::ScopedEnvironment env_;
    platform::MainQueue queue_;
    std::unique_ptr<platform::Audio> audio_;
};

TEST_F(MgrAudioTest, MusicStartsOnceOnTheMusicChannelAndFollowsItsSwitch) {
    openAudio("dummy");
    mgr_audio.playMusic("bg");
    EXPECT_TRUE(audio().isChannelPlaying(1));
    EXPECT_EQ(mgr_audio.musicId(), "bg");
    EXPECT_EQ(audio().reservedChannels(), 1);

    // The same name again does not restart; music switched off leaves the track alone.
    mgr_audio.playMusic("bg");
    mgr_settings.set("Settings.Music", Json(0));
    mgr_audio.playMusic("other");
    EXPECT_EQ(mgr_audio.musicId(), "bg");
    EXPECT_TRUE(audio().isChannelPlaying(1));

    // Off and stopped: nothing starts.
    mgr_audio.stopMusic();
    EXPECT_FALSE(audio().isChannelActive(1));
    EXPECT_EQ(mgr_audio.musicId(), "");
    mgr_audio.playMusic("bg");
    EXPECT_FALSE(audio().isChannelActive(1));

    // Back on: after a stop the same name starts again.
    mgr_settings.set("Settings.Music", std::nullopt);
    mgr_audio.playMusic("bg");
    EXPECT_TRUE(audio().isChannelPlaying(1));
}

TEST_F(MgrAudioTest, SuspendPausesSoundsAndMusicAndResumeGoesOn) {
    openAudio("dummy");
    mgr_audio.playMusic("bg");
    mgr_audio.playSound("tone", 50);
    mgr_audio.playSound("tone", 50);
    EXPECT_TRUE(audio().isChannelPlaying(2));
    EXPECT_TRUE(audio().isChannelPlaying(3));
    platform_->sendSystemEvent(SystemEvent::Suspend);
    for (int ch : {1, 2, 3}) EXPECT_TRUE(audio().isChannelPaused(ch)) << ch;
    platform_->sendSystemEvent(SystemEvent::Resume);
    for (int ch : {1, 2, 3}) EXPECT_TRUE(audio().isChannelPlaying(ch)) << ch;
    // Pausing what does not play and resuming what is not paused do nothing.
    mgr_audio.stopSound();
    mgr_audio.resumeMusic();
    EXPECT_TRUE(audio().isChannelPlaying(1));
    mgr_audio.stopAudio();
    mgr_audio.pauseMusic();
    EXPECT_FALSE(audio().isChannelActive(0));
}

TEST_F(MgrAudioTest, DisabledAudioAndMissingFilesPlayNothingQuietly) {
    openAudio("dummy");
    cfg.set("debugdisabledaudio", true);
    mgr_audio.playMusic("bg");
    mgr_audio.playSound("tone");
    EXPECT_FALSE(audio().isChannelActive(0));
    cfg.set("debugdisabledaudio", false);
    mgr_audio.playSound("nothing_here");
    mgr_audio.playMusic("nothing_here");
    EXPECT_FALSE(audio().isChannelActive(0));
    EXPECT_EQ(mgr_audio.musicId(), "");
    EXPECT_FALSE(fs::exists(docPath("error.log")));
}

TEST_F(MgrAudioTest, SoundsReallyComeOutUnlessSwitchedOff) {
    openAudio("disk");
    mgr_settings.set("Settings.Sound", Json(0));
    mgr_audio.playSound("tone");
    EXPECT_FALSE(audio().isChannelActive(0));
    mgr_settings.set("Settings.Sound", Json(1));
    mgr_audio.playSound("tone", 3);
    ASSERT_TRUE(audio().isChannelPlaying(2));
    ASSERT_TRUE(pt::drainUntil(queue_, [&] { return !audio().isChannelActive(2); }));
    mgr_audio.reset();
    platform_->setAudio(nullptr);
    audio_.reset();  // closes the device, so the file holds everything mixed
    const auto frames = pt::audibleFrames(root_ / "out.raw", 2);
    // Three plays of a 100 ms tone at 44.1 kHz; an MP3 file adds up to about 30 ms of encoder
    // padding to each play, so one or two plays can never reach this range.
    EXPECT_GT(frames, 3 * 4410);
    EXPECT_LT(frames, 3 * 4410 * 14 / 10);
}

}  // namespace
}  // namespace sluice

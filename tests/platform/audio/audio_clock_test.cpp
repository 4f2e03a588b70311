// Audio on a runtime's virtual clock, as headless runs use it: a play lasts its length on the
// clock, not on the device, so what the channels do follows the clock alone.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/audio/audio.h"
#include "platform/runtime/runtime.h"
#include "support/audio_test_support.h"
#include "support/scratch_folder.h"

namespace sluice::platform {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnvironment;
using sluice::testing::ScratchFolder;
using testing::writeSineWav;

constexpr double kFrame = Runtime::kFrameMs;

class AudioClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("SDL_AUDIODRIVER", "dummy");
        writeSineWav(shortWav, 80);
        writeSineWav(longWav, 1500);
        audio = createClockedAudio(clock);
        ASSERT_EQ(audio->backendName(), "sdl_mixer");
    }

    int play(const AudioHandlePtr& handle, int loops = 0) {
        return audio->play(handle, {.loops = loops, .onComplete = [this](const AudioCompletion& done) {
            completions.push_back(done);
        }});
    }

    ScopedEnvironment environment;
    ScratchFolder folder;
    std::filesystem::path shortWav = folder / "short.wav";
    std::filesystem::path longWav = folder / "long.wav";
    Runtime clock{RuntimeOptions{}};
    std::unique_ptr<Audio> audio;
    std::vector<AudioCompletion> completions;
};

TEST_F(AudioClockTest, APlayLastsItsLengthTimesItsPlaysOnTheClock) {
    struct Case {
        const char* what;
        bool stream;
        const std::filesystem::path& file;
        int loops;
        double ms;
    };
    const Case cases[] = {
        {"sound once", false, shortWav, 0, 80},
        {"sound with two repeats", false, shortWav, 2, 240},
        {"music once", true, longWav, 0, 1500},
        {"music with one repeat", true, longWav, 1, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        completions.clear();
        const int channel = play(c.stream ? audio->loadStream(c.file) : audio->loadSound(c.file), c.loops);
        ASSERT_NE(channel, 0);
        // The device plays the short sound out in real time meanwhile; that ends nothing here.
        std::this_thread::sleep_for(150ms);
        clock.advance(c.ms - 1);
        EXPECT_TRUE(audio->isChannelPlaying(channel));
        // It ends in the first frame at or after its length, its completion one frame later.
        clock.advance(kFrame);
        EXPECT_FALSE(audio->isChannelActive(channel));
        EXPECT_TRUE(completions.empty());
        clock.advance(kFrame);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_TRUE(completions[0].completed);
        EXPECT_EQ(completions[0].channel, channel);
    }
}

TEST_F(AudioClockTest, TheDeviceStopsWhenTheClockEndsAPlay) {
    const int channel = play(audio->loadSound(longWav));
    ASSERT_EQ(Mix_Playing(channel - 1), 1);
    clock.advance(1500 + kFrame);
    EXPECT_FALSE(audio->isChannelActive(channel));
    EXPECT_EQ(Mix_Playing(channel - 1), 0) << "the device still plays what has ended";
}

TEST_F(AudioClockTest, TimePausedDoesNotCount) {
    const int channel = play(audio->loadSound(longWav));
    clock.advance(500);
    audio->pause(channel);
    clock.advance(10000);
    EXPECT_TRUE(audio->isChannelPaused(channel));
    EXPECT_TRUE(completions.empty());

    // 1000 ms of it are left.
    audio->resume(channel);
    clock.advance(999);
    EXPECT_TRUE(audio->isChannelPlaying(channel));
    clock.advance(kFrame);
    EXPECT_FALSE(audio->isChannelActive(channel));
    clock.advance(kFrame);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].completed);
}

TEST_F(AudioClockTest, AStoppedOrReplacedPlayEndsAtOnceAndItsEndIsNotDueLater) {
    auto handle = audio->loadSound(longWav);
    const int stopped = play(handle);
    const int replaced = play(handle);
    audio->stop(stopped);
    ASSERT_EQ(play(handle), stopped) << "the stopped channel is free again";
    audio->play(handle, {.channel = replaced, .loops = kLoopForever});
    clock.advance(kFrame);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_FALSE(completions[0].completed);
    EXPECT_FALSE(completions[1].completed);

    // Only the play started after the stop ends at 1500 ms; the forever play runs on.
    clock.advance(1500 + kFrame);
    ASSERT_EQ(completions.size(), 3u);
    EXPECT_TRUE(completions[2].completed);
    EXPECT_EQ(completions[2].channel, stopped);
    EXPECT_TRUE(audio->isChannelPlaying(replaced));
}

TEST_F(AudioClockTest, NothingIsDueOnceTheAudioIsGone) {
    play(audio->loadSound(shortWav));
    audio.reset();
    clock.advance(1000);
    EXPECT_TRUE(completions.empty());
}

}  // namespace
}  // namespace sluice::platform

// What the SDL_mixer back end really mixes, read back from SDL's disk driver, which writes the
// device's output to a file in real time.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/audio_test_support.h"
#include "platform/audio/audio.h"
#include "platform/audio/sdl/sdl_device.h"

namespace sluice::platform {
namespace {

using testing::ScopedEnvironment;
using sluice::testing::ScratchFolder;
using testing::audibleFrames;
using testing::drainUntil;
using testing::totalFrames;
using testing::writeSineMp3;
using testing::writeSineWav;

constexpr int kToneMs = 100;
constexpr double kBufferMs = 1000.0 * platform::sdl_audio::kChunkFrames / platform::sdl_audio::kFrequency;

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("SDL_AUDIODRIVER", "disk");
        environment.set("SDL_DISKAUDIOFILE", output.string());
        writeSineWav(tone, kToneMs);
        openDevice();
    }

    // Starts a new output file.
    void openDevice() {
        audio = createAudio(queue);
        ASSERT_EQ(audio->backendName(), "sdl_mixer");
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &outputChannels), 1);
        ASSERT_EQ(format, AUDIO_S16LSB) << "the sample reader expects 16-bit little-endian";
    }

    // Plays and waits for the play to end; false when it did not start or end.
    bool playToTheEnd(const AudioHandlePtr& handle, int loops) {
        bool ended = false;
        if (audio->play(handle, {.loops = loops, .onComplete = [&](const AudioCompletion& done) {
                ended = done.completed;
            }}) == 0) {
            return false;
        }
        return drainUntil(queue, [&] { return ended; });
    }

    // Closes the device, so that the file holds everything that was mixed.
    void finish() { audio.reset(); }

    double audibleMs() const { return 1000.0 * audibleFrames(output, outputChannels) / rate; }

    ScopedEnvironment environment;
    ScratchFolder folder;
    std::filesystem::path output = folder / "mixed.raw";
    std::filesystem::path tone = folder / "tone.wav";
    MainQueue queue;
    std::unique_ptr<Audio> audio;
    int rate = 0;
    int outputChannels = 0;
};

TEST_F(AudioOutputTest, NothingPlayedIsSilence) {
    ASSERT_TRUE(audio->waitForOutput(150));
    finish();
    EXPECT_GT(totalFrames(output, outputChannels), rate / 20) << "the device ran";
    EXPECT_EQ(audibleFrames(output, outputChannels), 0);
}

TEST_F(AudioOutputTest, EachPlayIsHeardForItsLengthTimesItsRepeats) {
    struct Case {
        const char* what;
        bool stream;
        int loops;
    };
    const Case cases[] = {
        {"sound once", false, 0},
        {"sound with two repeats", false, 2},
        {"music once", true, 0},
        {"music with one repeat", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!audio) openDevice();
        auto handle = c.stream ? audio->loadStream(tone) : audio->loadSound(tone);
        ASSERT_TRUE(playToTheEnd(handle, c.loops));
        finish();
        EXPECT_NEAR(audibleMs(), kToneMs * (c.loops + 1), 10.0);
    }
}

TEST_F(AudioOutputTest, PausedChannelsAreSilent) {
    const int channel = audio->play(audio->loadSound(tone), {.loops = kLoopForever});
    ASSERT_NE(channel, 0);
    ASSERT_TRUE(audio->waitForOutput(60));
    audio->pause(0);
    // The buffer mixed before the pause reaches the file before the ones mixed after it.
    ASSERT_TRUE(audio->waitForOutput(3 * kBufferMs));
    const auto heardWhenPaused = audibleFrames(output, outputChannels);
    ASSERT_TRUE(audio->waitForOutput(300));
    audio->stop(0);
    finish();
    EXPECT_GT(heardWhenPaused, 0);
    EXPECT_LE(audibleMs(), 1000.0 * heardWhenPaused / rate + 60.0);
}

TEST_F(AudioOutputTest, Mp3DecodesAsSoundAndAsStream) {
    const auto mp3 = folder / "tone.mp3";
    if (!writeSineMp3(mp3, 300)) GTEST_SKIP() << "sox with MP3 support is not installed";
    auto sound = audio->loadSound(mp3);
    auto stream = audio->loadStream(mp3);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(playToTheEnd(sound, 0));
    ASSERT_TRUE(playToTheEnd(stream, 0));
    finish();
    // Two plays of 300 ms each; the encoder pads each end by a few frames of near silence.
    EXPECT_GT(audibleMs(), 580.0);
    EXPECT_LT(audibleMs(), 800.0);
}

TEST_F(AudioOutputTest, UndecodableFilesGiveNoHandle) {
    for (const char* name : {"text.wav", "text.mp3", "text.ogg"}) {
        SCOPED_TRACE(name);
        std::ofstream(folder / name) << "this is not a sound file, whatever its name says\n";
        EXPECT_EQ(audio->loadSound(folder / name), nullptr);
        EXPECT_EQ(audio->loadStream(folder / name), nullptr);
    }
    std::ofstream(folder / "cut.wav") << "RIFF\x24\x10\0\0WAVEfmt ";
    EXPECT_EQ(audio->loadSound(folder / "cut.wav"), nullptr);
}

}  // namespace
}  // namespace sluice::platform

// What the player hears from the main menu and the settings popup, read back from SDL's disk
// audio driver, which writes the program's mixed output to a file.

#include "game/e2e/e2e_support.h"
#include "platform/audio/sdl/sdl_device.h"
#include "support/audio_test_support.h"

namespace sluice::game::e2e {
namespace {

namespace pt = platform::testing;
using platform::sdl_audio::kFrequency;
using platform::sdl_audio::kOutputChannels;

constexpr const char* TO_SETTINGS = "wait 3000\npress btnSettings\nwait 400\n";

// Headless runs race through virtual time while the device plays in real time, so it would
// write little or much after a switch, as the machine's load has it. A listen step holds the
// program until the device has mixed that much more: the output then shows what the switch did.
constexpr const char* LISTEN = "listen 1000\n";

class MenuAudioE2E : public ::testing::Test {
protected:
    // Runs the program with the disk driver writing into output.raw of the run's folder.
    void runListening(const std::string& script) {
        fs::remove(output());
        pt::ScopedEnvironment env;
        env.set("SDL_AUDIODRIVER", "disk");
        env.set("SDL_DISKAUDIOFILE", output().string());
        // Mixes as fast as the device can write, so that output keeps up with the run.
        env.set("SDL_DISKAUDIODELAY", "1");
        ASSERT_EQ(game.run(script, NO_LEVEL), 0) << game.errors();
        ASSERT_GT(pt::totalFrames(output(), kOutputChannels), kFrequency / 10) << "the device hardly ran";
    }
    fs::path output() const { return game.file("output.raw"); }
    int64_t audible() const { return pt::audibleFrames(output(), kOutputChannels); }
    // Frames of silence between the last audible frame and the end; all frames when silent.
    int64_t silentTail() const {
        const auto all = pt::totalFrames(output(), kOutputChannels);
        const auto samples = GameRun::readText(output());
        int64_t frame = all;
        const size_t frameBytes = 2 * kOutputChannels;
        while (frame > 0) {
            bool quiet = true;
            for (size_t b = 0; b < frameBytes; ++b) quiet = quiet && samples[(frame - 1) * frameBytes + b] == 0;
            if (!quiet) break;
            --frame;
        }
        return all - frame;
    }

    GameRun game{"menu_audio"};
};

TEST_F(MenuAudioE2E, MusicOffStopsAtOnceAndStaysOffAfterARestart) {
    runListening(std::string(TO_SETTINGS) + LISTEN + "press btnMusicOff\n" + LISTEN + "quit\n");
    EXPECT_GT(audible(), kFrequency / 2) << "the menu's music was not heard";
    EXPECT_GT(silentTail(), kFrequency / 2) << "the music went on after it was switched off";

    // Sound off too, then a new run: neither the music nor the clicks of the buttons sound.
    ASSERT_EQ(game.run(std::string(TO_SETTINGS) + "press btnSoundOff\nwait 100\nquit\n", NO_LEVEL), 0) << game.errors();
    runListening(std::string(TO_SETTINGS) + "press btnClose\nwait 500\npress btnSettings\nwait 400\n" + LISTEN + "quit\n");
    EXPECT_EQ(audible(), 0);
}

TEST_F(MenuAudioE2E, SwitchingSoundOnClicksAfterTheChange) {
    ASSERT_EQ(game.run(std::string(TO_SETTINGS) + "press btnMusicOff\npress btnSoundOff\nwait 100\nquit\n", NO_LEVEL), 0)
        << game.errors();
    // The opening click is silent (sound is off); the switch's own click comes after the change.
    runListening(std::string(TO_SETTINGS) + "press btnSoundOn\n" + LISTEN + "quit\n");
    EXPECT_GT(audible(), kFrequency / 100) << "switching sound on made no click";
}

}  // namespace
}  // namespace sluice::game::e2e

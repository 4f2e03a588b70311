// Opening the SDL_mixer device: the driver named by the environment, the dummy driver when
// nothing opens, and one device at a time within a process.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/audio_test_support.h"
#include "platform/audio/audio.h"

namespace sluice::platform {
namespace {

using testing::ScopedEnvironment;
using sluice::testing::ScratchFolder;
using testing::writeSineWav;

// SDL returns null while no audio driver is initialised, and a std::string must not be built from
// null, so that state reads as an empty name.
std::string currentDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver ? driver : "";
}

class AudioDeviceTest : public ::testing::Test {
protected:
    ScopedEnvironment environment;
    ScratchFolder folder;
    MainQueue queue;
};

TEST_F(AudioDeviceTest, UsesTheDriverTheEnvironmentNamesAndLeavesVideoAlone) {
    // Recorded first instead of assumed false, because SDL's subsystem state is shared by the
    // whole process and may already be up.
    const bool audioWasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", (folder / "out.raw").string());
    {
        // The enclosing block ends this object's life before the last check, which can only see
        // the subsystem quit once the audio is destroyed.
        auto audio = createAudio(queue);
        EXPECT_EQ(audio->backendName(), "sdl_mixer");
        EXPECT_EQ(currentDriver(), "disk");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, videoWasUp);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, audioWasUp) << "the subsystem is quit again";
}

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
    struct Case {
        const char* what;
        const char* driver;
        std::string diskFile;
    };
    const Case cases[] = {
        {"a driver SDL does not have", "no-such-driver", ""},
        {"disk output into a missing folder", "disk", (folder / "missing" / "out.raw").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before audio, so it is destroyed after it and the device closes while these
        // variables are still set.
        ScopedEnvironment local;
        local.set("SDL_AUDIODRIVER", c.driver);
        if (!c.diskFile.empty()) local.set("SDL_DISKAUDIOFILE", c.diskFile);
        auto audio = createAudio(queue);
        // The fallback stays within SDL_mixer: the back end keeps its name and only the driver
        // under it becomes dummy.
        EXPECT_EQ(audio->backendName(), "sdl_mixer");
        EXPECT_EQ(currentDriver(), "dummy");
    }
    // The fallback holds for that one opening only.
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", (folder / "out.raw").string());
    auto audio = createAudio(queue);
    EXPECT_EQ(currentDriver(), "disk");
}

TEST_F(AudioDeviceTest, OneDeviceAtATimeAndEachWorksInTurn) {
    environment.set("SDL_AUDIODRIVER", "dummy");
    const auto tone = folder / "tone.wav";
    writeSineWav(tone, 50);
    // Both objects are locals of the loop body, so each round opens the device again after the
    // previous round has destroyed them.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto audio = createAudio(queue);
        ASSERT_EQ(audio->backendName(), "sdl_mixer");
        audio->reserveChannels(1);
        auto second = createAudio(queue);
        // While the first object holds the device, the next gets the null back end, whose play
        // still returns a non-zero channel.
        EXPECT_EQ(second->backendName(), "null");
        EXPECT_NE(second->play(second->loadSound(tone)), 0);
        EXPECT_NE(audio->play(audio->loadSound(tone)), 0);
        EXPECT_NE(audio->play(audio->loadStream(tone)), 0);
    }
}

}  // namespace
}  // namespace sluice::platform

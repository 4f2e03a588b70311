// Channel rules, completions and handle lifetimes, the same on both back ends: SDL_mixer on SDL's
// dummy driver (real mixing, real time) and the null back end.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "support/audio_test_support.h"
#include "platform/audio/audio.h"

namespace sluice::platform {

// Names the back end in test output (found by argument-dependent lookup).
[[maybe_unused]] static void PrintTo(AudioBackend backend, std::ostream* out) {
    *out << (backend == AudioBackend::Null ? "null" : "automatic");
}

namespace {

using namespace std::chrono_literals;
using testing::ScopedEnvironment;
using sluice::testing::ScratchFolder;
using testing::drainFor;
using testing::drainUntil;
using testing::writeSineWav;

struct Completions {
    std::vector<AudioCompletion> seen;
    std::vector<std::thread::id> threads;

    std::function<void(const AudioCompletion&)> recorder() {
        return [this](const AudioCompletion& completion) {
            seen.push_back(completion);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

class AudioChannelsTest : public ::testing::TestWithParam<AudioBackend> {
protected:
    void SetUp() override {
        environment.set("SDL_AUDIODRIVER", "dummy");
        audio = createAudio(queue, GetParam());
        ASSERT_EQ(audio->backendName(), GetParam() == AudioBackend::Null ? "null" : "sdl_mixer");
        writeSineWav(shortWav, 80);
        writeSineWav(longWav, 1500);
    }

    AudioHandlePtr sound() { return audio->loadSound(shortWav); }
    AudioHandlePtr music() { return audio->loadStream(longWav); }
    int playForever(const AudioHandlePtr& handle, int channel = 0,
                    std::function<void(const AudioCompletion&)> onComplete = nullptr) {
        return audio->play(handle, {.channel = channel, .loops = kLoopForever,
                                    .onComplete = std::move(onComplete)});
    }

    ScopedEnvironment environment;
    ScratchFolder folder;
    std::filesystem::path shortWav = folder / "short.wav";
    std::filesystem::path longWav = folder / "long.wav";
    MainQueue queue;
    std::unique_ptr<Audio> audio;
};

TEST_P(AudioChannelsTest, FilesThatCannotLoadGiveNoHandle) {
    std::filesystem::create_directories(folder / "folder.wav");
    std::ofstream(folder / "empty.wav").flush();
    for (const char* name : {"missing.wav", "empty.wav", "folder.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio->loadSound(folder / name), nullptr);
        EXPECT_EQ(audio->loadStream(folder / name), nullptr);
    }
    auto loaded = audio->loadSound(shortWav);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind(), AudioKind::Sound);
    EXPECT_EQ(loaded->path(), shortWav);
    EXPECT_TRUE(loaded->isLoaded());
    EXPECT_EQ(audio->loadStream(longWav)->kind(), AudioKind::Stream);
}

TEST_P(AudioChannelsTest, FreeChannelPlaysNeverTakeReservedChannels) {
    EXPECT_EQ(audio->reserveChannels(99), kAudioChannelCount);
    EXPECT_EQ(audio->findFreeChannel(), 0);
    EXPECT_EQ(audio->reserveChannels(-3), 0);
    EXPECT_EQ(audio->reserveChannels(4), 4);
    EXPECT_EQ(audio->reservedChannels(), 4);

    auto handle = sound();
    Completions completions;
    for (int expected = 5; expected <= kAudioChannelCount; ++expected) {
        ASSERT_EQ(playForever(handle, 0, completions.recorder()), expected);
    }
    EXPECT_EQ(audio->findFreeChannel(), 0);
    EXPECT_EQ(playForever(handle), 0) << "every unreserved channel is busy";
    EXPECT_FALSE(audio->isChannelActive(1));

    EXPECT_EQ(playForever(handle, 3, completions.recorder()), 3) << "reserved, but asked for";
    audio->stop(0);
    EXPECT_FALSE(audio->isChannelActive(0));
    ASSERT_TRUE(drainUntil(queue, [&] { return completions.seen.size() == 29; }));
    for (const auto& completion : completions.seen) EXPECT_FALSE(completion.completed);
    EXPECT_EQ(audio->findFreeChannel(), 5);
}

TEST_P(AudioChannelsTest, PlaysThatCannotStartReturnZero) {
    auto other = createAudio(queue, AudioBackend::Null);
    auto foreign = other->loadSound(shortWav);
    auto disposed = sound();
    audio->dispose(disposed);
    EXPECT_FALSE(disposed->isLoaded());

    struct Case {
        const char* what;
        AudioHandlePtr handle;
        PlayOptions options;
    };
    const Case cases[] = {
        {"no handle", nullptr, {}},
        {"disposed handle", disposed, {}},
        {"handle of another Audio", foreign, {}},
        {"channel above 32", sound(), {.channel = 33}},
        {"negative channel", sound(), {.channel = -1}},
        {"loops below forever", sound(), {.loops = -2}},
        {"stream off the music channel", music(), {.channel = 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(audio->play(c.handle, c.options), 0);
        EXPECT_FALSE(audio->isChannelActive(0));
    }
}

TEST_P(AudioChannelsTest, CompletionArrivesOnTheDrainingThreadAfterThePlayEnds) {
    Completions completions;
    // The caller keeps no handle: the play holds it until it ends.
    const int channel = audio->play(sound(), {.onComplete = completions.recorder()});
    ASSERT_EQ(channel, 1);
    EXPECT_TRUE(completions.seen.empty()) << "never called from inside play()";

    ASSERT_TRUE(drainUntil(queue, [&] { return !completions.seen.empty(); }));
    ASSERT_EQ(completions.seen.size(), 1u);
    EXPECT_EQ(completions.seen[0].channel, channel);
    EXPECT_TRUE(completions.seen[0].completed);
    EXPECT_EQ(completions.threads[0], std::this_thread::get_id());
    EXPECT_FALSE(audio->isChannelActive(channel));
    drainFor(queue, 150ms);
    EXPECT_EQ(completions.seen.size(), 1u) << "one completion per play";
}

TEST_P(AudioChannelsTest, CompletionMayStartTheNextPlayOnItsChannel) {
    auto handle = sound();
    int chained = -1;
    audio->play(handle, {.channel = 7, .onComplete = [&](const AudioCompletion& done) {
        chained = playForever(handle, done.channel);
    }});
    ASSERT_TRUE(drainUntil(queue, [&] { return chained != -1; }));
    EXPECT_EQ(chained, 7);
    EXPECT_TRUE(audio->isChannelPlaying(7));
}

TEST_P(AudioChannelsTest, LoopingForeverOutlastsTheSound) {
    const int channel = playForever(sound());
    drainFor(queue, 250ms);  // about three times the sound
    EXPECT_TRUE(audio->isChannelPlaying(channel));
}

struct StateCase {
    const char* what;
    bool stream;
};

TEST_P(AudioChannelsTest, PauseResumeAndStopMoveThroughTheThreeStates) {
    audio->reserveChannels(1);
    const StateCase cases[] = {{"sound", false}, {"music", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Completions completions;
        auto handle = c.stream ? music() : sound();
        const int ch = c.stream ? kMusicChannel : 2;  // the first sound channel above the reserved one
        ASSERT_EQ(playForever(handle, 0, completions.recorder()), ch);
        auto expectState = [&](bool active, bool playing, bool paused) {
            EXPECT_EQ(audio->isChannelActive(ch), active);
            EXPECT_EQ(audio->isChannelPlaying(ch), playing);
            EXPECT_EQ(audio->isChannelPaused(ch), paused);
        };
        expectState(true, true, false);
        audio->resume(ch);  // not paused: nothing to do
        expectState(true, true, false);
        audio->pause(ch);
        expectState(true, false, true);
        audio->pause(ch);
        expectState(true, false, true);
        audio->resume(ch);
        expectState(true, true, false);
        audio->pause(ch);
        audio->stop(ch);
        expectState(false, false, false);
        audio->pause(ch);  // idle: stays idle
        expectState(false, false, false);
        ASSERT_TRUE(drainUntil(queue, [&] { return !completions.seen.empty(); }));
        EXPECT_EQ(completions.seen[0].channel, ch);
        EXPECT_FALSE(completions.seen[0].completed);

        // A play started after a paused one was stopped is not born paused.
        playForever(handle, ch);
        expectState(true, true, false);
        audio->stop(ch);
    }
}

TEST_P(AudioChannelsTest, ChannelZeroActsOnMusicAndSoundsTogether) {
    audio->reserveChannels(1);
    ASSERT_EQ(playForever(music()), kMusicChannel);
    ASSERT_EQ(playForever(sound()), 2);
    ASSERT_EQ(playForever(sound()), 3);
    audio->pause(3);

    audio->pause(0);
    for (int ch : {1, 2, 3}) EXPECT_TRUE(audio->isChannelPaused(ch)) << ch;
    EXPECT_FALSE(audio->isChannelPlaying(0));
    audio->resume(0);
    for (int ch : {1, 2, 3}) EXPECT_TRUE(audio->isChannelPlaying(ch)) << ch;
    EXPECT_FALSE(audio->isChannelPaused(0));
    audio->stop(0);
    EXPECT_FALSE(audio->isChannelActive(0));
}

TEST_P(AudioChannelsTest, PausedPlayDoesNotEndUntilResumed) {
    Completions completions;
    const int channel = audio->play(sound(), {.onComplete = completions.recorder()});
    audio->pause(channel);
    drainFor(queue, 250ms);
    EXPECT_TRUE(completions.seen.empty());
    EXPECT_TRUE(audio->isChannelPaused(channel));

    audio->resume(channel);
    ASSERT_TRUE(drainUntil(queue, [&] { return !completions.seen.empty(); }));
    EXPECT_TRUE(completions.seen[0].completed);
}

TEST_P(AudioChannelsTest, PlayOnABusyChannelEndsThePlayThere) {
    Completions first;
    Completions music1;
    ASSERT_EQ(playForever(sound(), 5, first.recorder()), 5);
    ASSERT_EQ(playForever(sound(), 5), 5);
    EXPECT_TRUE(audio->isChannelPlaying(5));

    ASSERT_EQ(playForever(music(), kMusicChannel, music1.recorder()), kMusicChannel);
    EXPECT_EQ(playForever(music()), 0) << "a stream without a channel needs channel 1 free";
    EXPECT_TRUE(audio->isChannelPlaying(kMusicChannel));
    ASSERT_EQ(playForever(sound(), kMusicChannel), kMusicChannel) << "a sound may replace music";
    EXPECT_TRUE(audio->isChannelPlaying(kMusicChannel));

    ASSERT_TRUE(drainUntil(queue, [&] { return !first.seen.empty() && !music1.seen.empty(); }));
    EXPECT_FALSE(first.seen[0].completed);
    EXPECT_EQ(music1.seen[0].channel, kMusicChannel);
    EXPECT_FALSE(music1.seen[0].completed);
    audio->stop(kMusicChannel);
    EXPECT_FALSE(audio->isChannelActive(kMusicChannel));
}

TEST_P(AudioChannelsTest, DisposeStopsItsPlaysAndDropsTheirCompletions) {
    Completions completions;
    auto handle = sound();
    auto kept = sound();
    const int stopped = playForever(handle, 0, completions.recorder());
    const int running = playForever(handle, 0, completions.recorder());
    const int other = playForever(kept, 0, completions.recorder());
    audio->stop(stopped);  // its completion is already queued when the handle goes

    audio->dispose(handle);
    EXPECT_FALSE(handle->isLoaded());
    EXPECT_FALSE(audio->isChannelActive(running));
    EXPECT_TRUE(audio->isChannelPlaying(other));
    EXPECT_EQ(audio->play(handle), 0);
    audio->dispose(handle);  // twice is harmless

    audio->stop(other);
    ASSERT_TRUE(drainUntil(queue, [&] { return !completions.seen.empty(); }));
    drainFor(queue, 50ms);
    ASSERT_EQ(completions.seen.size(), 1u);
    EXPECT_EQ(completions.seen[0].channel, other);
}

TEST_P(AudioChannelsTest, NothingRunsOnceTheAudioIsGone) {
    bool called = false;
    auto handle = sound();
    const int channel = playForever(handle, 0, [&](const AudioCompletion&) { called = true; });
    audio->stop(channel);  // completion queued
    playForever(handle, 0, [&](const AudioCompletion&) { called = true; });

    audio.reset();
    EXPECT_FALSE(handle->isLoaded()) << "the data went with the Audio; the handle still exists";
    drainFor(queue, 100ms);
    EXPECT_FALSE(called);
    handle.reset();
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioChannelsTest,
                         ::testing::Values(AudioBackend::Automatic, AudioBackend::Null),
                         [](const auto& info) {
                             return info.param == AudioBackend::Null ? "Null" : "SdlMixer";
                         });

}  // namespace
}  // namespace sluice::platform

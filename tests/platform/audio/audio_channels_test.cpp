// Channel rules, completions and handle lifetimes, the same on every back end: SDL_mixer on SDL's
// dummy driver (real mixing, real time), the null back end, and both on a runtime's virtual clock
// as headless runs use them.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "support/audio_test_support.h"
#include "platform/audio/audio.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {

namespace {

using namespace std::chrono_literals;
using testing::ScopedEnvironment;
using sluice::testing::ScratchFolder;
using testing::drainFor;
using testing::drainUntil;
using testing::writeSineWav;

// One way to run every test: the back end asked for, and whether time is a Runtime's virtual clock
// or real time.
struct Setup {
    const char* name;
    AudioBackend backend;
    bool clocked;
};

// Names the set-up in test output (found by argument-dependent lookup).
[[maybe_unused]] void PrintTo(const Setup& setup, std::ostream* out) { *out << setup.name; }

// Collects completions and, at the same index, the thread each arrived on. There is no lock, so
// this relies on callbacks running on the thread that drains the queue.
struct Completions {
    std::vector<AudioCompletion> seen;
    std::vector<std::thread::id> threads;

    // The callback keeps a pointer to this object, so the object must stay in place until the
    // plays that use it have reported or can no longer do so.
    std::function<void(const AudioCompletion&)> recorder() {
        return [this](const AudioCompletion& completion) {
            seen.push_back(completion);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

// Runs each test against one Setup. Tests start plays through the helpers and let time pass only
// through waitUntil() and letPass(), which hide whether the time is real or virtual. A test that
// slept by itself would neither drain the queue nor move the clock.
class AudioChannelsTest : public ::testing::TestWithParam<Setup> {
protected:
    void SetUp() override {
        // Must come before the Audio is created, because SDL picks its driver when audio is
        // opened. The dummy driver needs no sound hardware.
        environment.set("SDL_AUDIODRIVER", "dummy");
        if (GetParam().clocked) {
            clock = std::make_unique<Runtime>(RuntimeOptions{});
            audio = createClockedAudio(*clock, GetParam().backend);
        } else {
            audio = createAudio(queue, GetParam().backend);
        }
        // Without this check, an automatic choice that fell back to the null back end would leave
        // the mixer set-ups testing the wrong thing unnoticed.
        ASSERT_EQ(audio->backendName(), GetParam().backend == AudioBackend::Null ? "null" : "sdl_mixer");
        // 80 ms is short enough to wait for its end. 1500 ms leaves room to act while the file is
        // still playing.
        writeSineWav(shortWav, 80);
        writeSineWav(longWav, 1500);
    }

    // Each call loads the file anew, so two calls give two handles that can be disposed of
    // separately.
    AudioHandlePtr sound() { return audio->loadSound(shortWav); }
    AudioHandlePtr music() { return audio->loadStream(longWav); }
    // Returns the channel used, or 0 when nothing started. Channel 0 asks for a free one. Such a
    // play does not run out by itself, so its completion comes from a stop or a replacement.
    int playForever(const AudioHandlePtr& handle, int channel = 0,
                    std::function<void(const AudioCompletion&)> onComplete = nullptr) {
        return audio->play(handle, {.channel = channel, .loops = kLoopForever,
                                    .onComplete = std::move(onComplete)});
    }

    // Lets time pass, and completions arrive, until done() holds or the limit has passed: real
    // time for a device, the clock's frames for a clocked Audio.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        if (!clock) return drainUntil(queue, done, limit);
        // done() is checked before each frame, so a condition that already holds costs no time.
        // With the default limit, the wait gives up once more than 10000 virtual milliseconds have
        // passed.
        for (double passed = 0; !done(); passed += Runtime::kFrameMs) {
            if (passed > static_cast<double>(limit.count())) return false;
            clock->advance(Runtime::kFrameMs);
        }
        return true;
    }
    void letPass(std::chrono::milliseconds duration) {
        if (clock) clock->advance(static_cast<double>(duration.count()));
        else drainFor(queue, duration);
    }

    // Members are destroyed in reverse order, so the Audio goes before the clock and the queue it
    // was created with. Keep it last.
    ScopedEnvironment environment;
    ScratchFolder folder;
    std::filesystem::path shortWav = folder / "short.wav";
    std::filesystem::path longWav = folder / "long.wav";
    MainQueue queue;
    std::unique_ptr<Runtime> clock;
    std::unique_ptr<Audio> audio;
};

TEST_P(AudioChannelsTest, FilesThatCannotLoadGiveNoHandle) {
    std::filesystem::create_directories(folder / "folder.wav");
    // Opening the stream creates the file, and nothing is written, so it exists with 0 bytes.
    std::ofstream(folder / "empty.wav").flush();
    for (const char* name : {"missing.wav", "empty.wav", "folder.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio->loadSound(folder / name), nullptr);
        EXPECT_EQ(audio->loadStream(folder / name), nullptr);
    }
    // Loading still works after the failures above, on the same Audio.
    auto loaded = audio->loadSound(shortWav);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind(), AudioKind::Sound);
    EXPECT_EQ(loaded->path(), shortWav);
    EXPECT_TRUE(loaded->isLoaded());
    EXPECT_EQ(audio->loadStream(longWav)->kind(), AudioKind::Stream);
}

TEST_P(AudioChannelsTest, FreeChannelPlaysNeverTakeReservedChannels) {
    // Requests are clamped to the range from 0 to the channel count, and the return value is the
    // number in force: 99 gives all 32, -3 gives none.
    EXPECT_EQ(audio->reserveChannels(99), kAudioChannelCount);
    // 0 means that no channel is free. Reserved channels do not count as free even when idle.
    EXPECT_EQ(audio->findFreeChannel(), 0);
    EXPECT_EQ(audio->reserveChannels(-3), 0);
    EXPECT_EQ(audio->reserveChannels(4), 4);
    EXPECT_EQ(audio->reservedChannels(), 4);

    auto handle = sound();
    Completions completions;
    // With 4 reserved, free plays fill channels 5 to 32 in rising order, 28 in all.
    for (int expected = 5; expected <= kAudioChannelCount; ++expected) {
        ASSERT_EQ(playForever(handle, 0, completions.recorder()), expected);
    }
    EXPECT_EQ(audio->findFreeChannel(), 0);
    EXPECT_EQ(playForever(handle), 0) << "every unreserved channel is busy";
    EXPECT_FALSE(audio->isChannelActive(1));

    EXPECT_EQ(playForever(handle, 3, completions.recorder()), 3) << "reserved, but asked for";
    audio->stop(0);
    EXPECT_FALSE(audio->isChannelActive(0));
    // 28 free plays and the one on channel 3 make 29. The refused play had no recorder, so it
    // cannot change the count.
    ASSERT_TRUE(waitUntil([&] { return completions.seen.size() == 29; }));
    for (const auto& completion : completions.seen) EXPECT_FALSE(completion.completed);
    // The reservation outlives stop(0), so the search starts at 5 again.
    EXPECT_EQ(audio->findFreeChannel(), 5);
}

TEST_P(AudioChannelsTest, PlaysThatCannotStartReturnZero) {
    auto other = createAudio(queue, AudioBackend::Null);
    // A handle belongs to the Audio that loaded it, even if another one could read the same file.
    auto foreign = other->loadSound(shortWav);
    auto disposed = sound();
    audio->dispose(disposed);
    EXPECT_FALSE(disposed->isLoaded());

    struct Case {
        const char* what;
        AudioHandlePtr handle;
        PlayOptions options;
    };
    // Each case departs from a valid play in one respect, so a refusal can be traced to that
    // respect.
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
        // Channel 0 asks about all channels at once, so a refused play must not have occupied any
        // of them.
        EXPECT_FALSE(audio->isChannelActive(0));
    }
}

TEST_P(AudioChannelsTest, CompletionArrivesOnTheDrainingThreadAfterThePlayEnds) {
    Completions completions;
    // The caller keeps no handle: the play holds it until it ends.
    const int channel = audio->play(sound(), {.onComplete = completions.recorder()});
    ASSERT_EQ(channel, 1);
    // Nothing has drained the queue or moved the clock yet, so this holds even if a real device
    // were already done with the sound.
    EXPECT_TRUE(completions.seen.empty()) << "never called from inside play()";

    ASSERT_TRUE(waitUntil([&] { return !completions.seen.empty(); }));
    ASSERT_EQ(completions.seen.size(), 1u);
    EXPECT_EQ(completions.seen[0].channel, channel);
    EXPECT_TRUE(completions.seen[0].completed);
    EXPECT_EQ(completions.threads[0], std::this_thread::get_id());
    // By the time the completion is seen, the channel is free again.
    EXPECT_FALSE(audio->isChannelActive(channel));
    // Extra time in which a second completion for the same play would show up.
    letPass(150ms);
    EXPECT_EQ(completions.seen.size(), 1u) << "one completion per play";
}

TEST_P(AudioChannelsTest, CompletionMayStartTheNextPlayOnItsChannel) {
    auto handle = sound();
    // play() returns 0 on failure, so -1 can only mean that the callback has not run yet.
    int chained = -1;
    audio->play(handle, {.channel = 7, .onComplete = [&](const AudioCompletion& done) {
        chained = playForever(handle, done.channel);
    }});
    ASSERT_TRUE(waitUntil([&] { return chained != -1; }));
    EXPECT_EQ(chained, 7);
    // Also shows that the cleanup of the finished play does not take the new play on the same
    // channel with it.
    EXPECT_TRUE(audio->isChannelPlaying(7));
}

TEST_P(AudioChannelsTest, LoopingForeverOutlastsTheSound) {
    const int channel = playForever(sound());
    letPass(250ms);  // about three times the sound
    EXPECT_TRUE(audio->isChannelPlaying(channel));
}

struct StateCase {
    const char* what;
    bool stream;
};

TEST_P(AudioChannelsTest, PauseResumeAndStopMoveThroughTheThreeStates) {
    // Keeps channel 1 out of the free search, so the sound lands on 2. The stream still takes
    // channel 1, reserved or not.
    audio->reserveChannels(1);
    const StateCase cases[] = {{"sound", false}, {"music", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Completions completions;
        auto handle = c.stream ? music() : sound();
        const int ch = c.stream ? kMusicChannel : 2;  // the first sound channel above the reserved one
        ASSERT_EQ(playForever(handle, 0, completions.recorder()), ch);
        // Active means that a play holds the channel. While it does, either playing or paused is
        // true, and on an idle channel all three are false.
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
        // Stopping straight from the paused state must clear the pause as well as the play.
        audio->pause(ch);
        audio->stop(ch);
        expectState(false, false, false);
        audio->pause(ch);  // idle: stays idle
        expectState(false, false, false);
        ASSERT_TRUE(waitUntil([&] { return !completions.seen.empty(); }));
        EXPECT_EQ(completions.seen[0].channel, ch);
        // A stopped play still reports, but as not completed.
        EXPECT_FALSE(completions.seen[0].completed);

        // A play started after a paused one was stopped is not born paused.
        playForever(handle, ch);
        expectState(true, true, false);
        // Leaves the channel idle for the next case and ends a loop that would otherwise go on.
        audio->stop(ch);
    }
}

TEST_P(AudioChannelsTest, ChannelZeroActsOnMusicAndSoundsTogether) {
    audio->reserveChannels(1);
    ASSERT_EQ(playForever(music()), kMusicChannel);
    ASSERT_EQ(playForever(sound()), 2);
    ASSERT_EQ(playForever(sound()), 3);
    // Paused on its own first, to show below that resume(0) wakes every paused channel and does
    // not remember which were paused singly.
    audio->pause(3);

    audio->pause(0);
    for (int ch : {1, 2, 3}) EXPECT_TRUE(audio->isChannelPaused(ch)) << ch;
    // For channel 0 the queries ask whether at least one channel is in that state, so false here
    // means that none is playing.
    EXPECT_FALSE(audio->isChannelPlaying(0));
    audio->resume(0);
    for (int ch : {1, 2, 3}) EXPECT_TRUE(audio->isChannelPlaying(ch)) << ch;
    EXPECT_FALSE(audio->isChannelPaused(0));
    audio->stop(0);
    EXPECT_FALSE(audio->isChannelActive(0));
}

TEST_P(AudioChannelsTest, PausedPlayDoesNotEndUntilResumed) {
    Completions completions;
    // Long enough that a device cannot play it out between the play and the pause, however
    // long this thread waits there for a core.
    const int channel = audio->play(audio->loadSound(longWav), {.onComplete = completions.recorder()});
    audio->pause(channel);
    letPass(250ms);
    EXPECT_TRUE(completions.seen.empty());
    EXPECT_TRUE(audio->isChannelPaused(channel));

    audio->resume(channel);
    ASSERT_TRUE(waitUntil([&] { return !completions.seen.empty(); }));
    // A pause on the way does not count as being cut short: the play reached its end and reports
    // completed.
    EXPECT_TRUE(completions.seen[0].completed);
}

TEST_P(AudioChannelsTest, PlayOnABusyChannelEndsThePlayThere) {
    Completions first;
    Completions music1;
    ASSERT_EQ(playForever(sound(), 5, first.recorder()), 5);
    // Naming a busy channel replaces its play, where channel 0 would look for another. This play
    // has no recorder, so only the replaced one can report.
    ASSERT_EQ(playForever(sound(), 5), 5);
    EXPECT_TRUE(audio->isChannelPlaying(5));

    ASSERT_EQ(playForever(music(), kMusicChannel, music1.recorder()), kMusicChannel);
    // Unlike the named request above, this one does not replace the running music. Streams have no
    // other channel to fall back on, so it is refused.
    EXPECT_EQ(playForever(music()), 0) << "a stream without a channel needs channel 1 free";
    EXPECT_TRUE(audio->isChannelPlaying(kMusicChannel));
    ASSERT_EQ(playForever(sound(), kMusicChannel), kMusicChannel) << "a sound may replace music";
    EXPECT_TRUE(audio->isChannelPlaying(kMusicChannel));

    ASSERT_TRUE(waitUntil([&] { return !first.seen.empty() && !music1.seen.empty(); }));
    // Being replaced is reported like being stopped, as not completed.
    EXPECT_FALSE(first.seen[0].completed);
    EXPECT_EQ(music1.seen[0].channel, kMusicChannel);
    EXPECT_FALSE(music1.seen[0].completed);
    audio->stop(kMusicChannel);
    EXPECT_FALSE(audio->isChannelActive(kMusicChannel));
}

TEST_P(AudioChannelsTest, DisposeStopsItsPlaysAndDropsTheirCompletions) {
    Completions completions;
    auto handle = sound();
    // Loaded from the same file but a handle of its own, so disposing of the other must leave its
    // play running.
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
    ASSERT_TRUE(waitUntil([&] { return !completions.seen.empty(); }));
    // Gives the dropped completions time to show up, so that the count of 1 means something: of
    // three recorded plays, only the one on the kept handle reports.
    letPass(50ms);
    ASSERT_EQ(completions.seen.size(), 1u);
    EXPECT_EQ(completions.seen[0].channel, other);
}

// Covers both states at the end of an Audio: one play whose completion is waiting in the queue,
// and one still looping.
TEST_P(AudioChannelsTest, NothingRunsOnceTheAudioIsGone) {
    bool called = false;
    auto handle = sound();
    const int channel = playForever(handle, 0, [&](const AudioCompletion&) { called = true; });
    audio->stop(channel);  // completion queued
    playForever(handle, 0, [&](const AudioCompletion&) { called = true; });

    audio.reset();
    EXPECT_FALSE(handle->isLoaded()) << "the data went with the Audio; the handle still exists";
    // The queue and the clock outlive the Audio, so this drains or advances them and would run a
    // callback left behind.
    letPass(100ms);
    EXPECT_FALSE(called);
    // The last reference goes after its Audio, so releasing a handle must not reach back into it.
    handle.reset();
}

// Two back ends, each in real time and on the clock. The names become part of the test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Backends, AudioChannelsTest,
                         ::testing::Values(Setup{"SdlMixer", AudioBackend::Automatic, false},
                                           Setup{"Null", AudioBackend::Null, false},
                                           Setup{"ClockedSdlMixer", AudioBackend::Automatic, true},
                                           Setup{"ClockedNull", AudioBackend::Null, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sluice::platform

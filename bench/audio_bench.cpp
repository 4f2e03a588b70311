// Cost of the audio calls the game makes per sound: a sound is loaded afresh for every play and
// released when it ends, so loading a short MP3 is paid on every button click.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/audio.h"
#include "platform/runtime/main_queue.h"

namespace {

using namespace sluice::platform;

struct Fixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("sluice-audio-bench-" + std::to_string(::getpid()));
    std::filesystem::path clickMp3 = folder / "click.mp3";
    std::filesystem::path musicMp3 = folder / "music.mp3";
    MainQueue queue;
    std::unique_ptr<Audio> audio;
    bool ready = false;

    Fixture() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::create_directories(folder);
        const auto make = [](const std::filesystem::path& file, const char* seconds) {
            const std::string command = "sox -n -r 44100 -c 2 '" + file.string() + "' synth " +
                                        seconds + " pluck 440 >/dev/null 2>&1";
            return std::system(command.c_str()) == 0;
        };
        ready = make(clickMp3, "0.15") && make(musicMp3, "30");
        audio = createAudio(queue);
    }
    ~Fixture() {
        audio.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

bool usable(benchmark::State& state) {
    if (!fixture().ready) state.SkipWithError("sox with MP3 support is needed to make the files");
    return fixture().ready;
}

// loadSound of a 150 ms MP3, then its release: what every click costs on the event thread.
void BM_LoadAndDisposeShortSound(benchmark::State& state) {
    if (!usable(state)) return;
    auto& f = fixture();
    for (auto _ : state) {
        auto handle = f.audio->loadSound(f.clickMp3);
        benchmark::DoNotOptimize(handle);
        f.audio->dispose(handle);
    }
}
BENCHMARK(BM_LoadAndDisposeShortSound)->Unit(benchmark::kMicrosecond);

// Opening a 30 s MP3 as a stream must not decode it whole.
void BM_LoadAndDisposeLongStream(benchmark::State& state) {
    if (!usable(state)) return;
    auto& f = fixture();
    for (auto _ : state) {
        auto handle = f.audio->loadStream(f.musicMp3);
        benchmark::DoNotOptimize(handle);
        f.audio->dispose(handle);
    }
}
BENCHMARK(BM_LoadAndDisposeLongStream)->Unit(benchmark::kMicrosecond);

// A play on a free channel and its stop, with the completion drained.
void BM_PlayAndStop(benchmark::State& state) {
    if (!usable(state)) return;
    auto& f = fixture();
    auto handle = f.audio->loadSound(f.clickMp3);
    for (auto _ : state) {
        const int channel = f.audio->play(handle, {.loops = kLoopForever});
        f.audio->stop(channel);
        f.queue.drain();
    }
}
BENCHMARK(BM_PlayAndStop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

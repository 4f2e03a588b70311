// The stage maker's tools: how long its quick check holds the event thread on the boards that
// need it longest (before a bigger search moves to the worker), how long the worker takes to
// stop once asked, and level codes written and read.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <variant>

#include "game/screens/scn_stagemaker.h"
#include "rules/levels/level_code.h"
#include "rules/levels/level_file.h"

namespace {

using namespace sluice::game;

Grid level(int id) {
    const auto grid = readLevelFile(std::string(SLUICE_BUILD_RES) + "/dat/levels/" + std::to_string(id) + ".jsn");
    return grid ? *grid : Grid{};
}

// The quick search on a board too big for it: the longest the event thread waits on a check.
void QuickCheckOnTheEventThread(benchmark::State& state) {
    const Grid board = level(static_cast<int>(state.range(0)));
    SolveOptions quick;
    quick.maxStates = ScnStageMaker::QUICK_CHECK_STATES;
    LevelStatus status = LevelStatus::Solved;
    for (auto _ : state) status = solveLevel(board, quick).status;
    state.SetLabel(std::string("level ") + std::to_string(state.range(0)) + ": " + std::string(statusName(status)));
}
BENCHMARK(QuickCheckOnTheEventThread)->Arg(90)->Arg(80)->Unit(benchmark::kMillisecond);

// From the stop flag raised mid-search to the worker's return: what leaving the screen waits.
void StopAWorkerCheck(benchmark::State& state) {
    const Grid board = level(90);
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        SolveOptions options;
        options.stop = &stop;
        std::thread worker([&] { benchmark::DoNotOptimize(solveLevel(board, options)); });
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        stop = true;
        worker.join();
    }
}
BENCHMARK(StopAWorkerCheck)->Unit(benchmark::kMicrosecond)->Iterations(20);

void LevelCodeRoundTrip(benchmark::State& state) {
    const Grid board = level(90);
    std::size_t length = 0;
    for (auto _ : state) {
        const auto code = encodeLevelCode(board);
        length = std::get<std::string>(code).size();
        benchmark::DoNotOptimize(decodeLevelCode(std::get<std::string>(code)));
    }
    state.SetLabel(std::to_string(length) + " characters");
}
BENCHMARK(LevelCodeRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

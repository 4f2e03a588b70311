// The level play screen: one frame with a full level, a brick being dragged and the timer pulse
// running, updated and drawn offscreen; and the program's start up to its first frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shipped_game_setup.h"
#include "game/screens/scn_game.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/solver.h"
#include "start_timing.h"

namespace {

using namespace sluice;
using namespace sluice::game;
namespace fs = std::filesystem;

void BM_LevelPlayFrameWhileDragging(benchmark::State& state) {
    bench::ShippedGameSetup setup("sluice_game_screen_bench");
    ScnGame* game = setup.openFullLevel();
    if (!game) {
        state.SkipWithError("the level play screen did not open on a full level");
        return;
    }
    platform::Runtime* rt = &setup.runtime();
    const SolveResult solved = solveLevel(game->ge->grid());
    if (solved.solution.empty()) {
        state.SkipWithError("no solution to drag");
        return;
    }
    const Drag& drag = solved.solution.front();
    const auto [fx, fy] = bench::ShippedGameSetup::cellCentre(*game, drag.from);
    const auto [tx, ty] = bench::ShippedGameSetup::cellCentre(*game, drag.waypoints.at(1));
    auto& touches = rt->touches();
    touches.touch(platform::TouchPhase::Began, fx, fy);
    auto renderer = platform::Renderer::createOffscreen(640, 1136);
    renderer->redrawAlways = true;  // the cost of drawing it, also on frames where the brick rests
    int frame = 0;
    bool there = false;
    for (auto _ : state) {
        if (++frame % 15 == 0) {
            state.PauseTiming();
            there = !there;
            touches.touch(platform::TouchPhase::Moved, there ? tx : fx, there ? ty : fy);
            state.ResumeTiming();
        }
        rt->advance(platform::Runtime::kFrameMs);
        renderer->render(*rt);
    }
    state.counters["dragging"] = game->ge->dragging() ? 1 : 0;
    touches.touch(platform::TouchPhase::Ended, fx, fy);
}
BENCHMARK(BM_LevelPlayFrameWhileDragging)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole program up to its first drawn frame: start-up, the level play screen built and its
// first frame run and drawn (the exit is not timed).
void BM_StartToFirstFrame(benchmark::State& state) {
    const fs::path home = fs::temp_directory_path() / "sluice_startup_bench";
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(home / "script.txt") << "quit\n";
    for (auto _ : state) {
        const double ms = bench::msToFirstFrame(SLUICE_BINARY, {"--headless", "--home", home.string(), "--script",
                                                                (home / "script.txt").string(), "--level", "5-1"});
        if (ms < 0) {
            state.SkipWithError("the program did not draw its first frame and end");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    fs::remove_all(home);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// A frame of the level play screen while a hint animates over a full level (the brick's pulse,
// the hand going over its way, the timer pulse), updated and drawn offscreen; beside it the same
// frame with no hint, which tells what the hint adds.

#include <benchmark/benchmark.h>

#include <memory>

#include "shipped_game_setup.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"

namespace {

using namespace sluice;

// Argument 1: with the hint; 0: without.
void BM_LevelPlayFrameWhileAHintAnimates(benchmark::State& state) {
    const bool hint = state.range(0) == 1;
    // Level 5-1 uses all 8 by 10 cells; its first hint moves a brick of three cells.
    bench::ShippedGameSetup setup("sluice_hint_bench");
    auto* game = setup.openFullLevel();
    if (!game) {
        state.SkipWithError("the level play screen did not open on a full level");
        return;
    }
    platform::Runtime& rt = setup.runtime();
    if (hint) game->showHint();
    rt.background().settle();
    if (game->hints()->shown() != hint) {
        state.SkipWithError("no hint shown");
        return;
    }
    auto renderer = platform::Renderer::createOffscreen(640, 1136);
    for (auto _ : state) {
        rt.advance(platform::Runtime::kFrameMs);
        renderer->render(rt);
    }
    state.counters["hint_shown"] = game->hints()->shown() ? 1 : 0;
}
BENCHMARK(BM_LevelPlayFrameWhileAHintAnimates)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// The level play screen while the water runs and shimmers on a full 8 by 10 board: one frame
// updated and drawn offscreen, on a shipped level and on a board that is all water. The run
// starts again whenever it has ended, so every frame measured has water moving on it.

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "base/json.h"
#include "shipped_game_setup.h"
#include "game/screens/scn_game.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/solver.h"

namespace {

using namespace sluice;
using namespace sluice::game;

void BM_LevelPlayFrameWhileTheWaterFlows(benchmark::State& state) {
    sluice::bench::ShippedGameSetup setup("sluice_water_bench");
    ScnGame* game = setup.openFullLevel();
    if (!game) {
        state.SkipWithError("the level play screen did not open on a full level");
        return;
    }
    platform::Runtime* rt = &setup.runtime();
    Board& board = *game->ge;
    const SolveResult solved = solveLevel(board.grid());
    for (const Drag& drag : solved.solution) setup.playDrag(*game, drag);
    if (state.range(0) == 1) {
        // The most water a board holds: every cell but the doors' open path.
        Json columns = Json::array();
        for (int x = 1; x <= 8; ++x) {
            Json column = Json::array();
            for (int y = 1; y <= 10; ++y) column.push_back((x == 4 && (y == 1 || y == 10)) ? 100 : 1000);
            columns.push_back(column);
        }
        board.applyLevel(Json{{"width", 8}, {"height", 10}, {"map", columns}});
        board.updateMap();
        board.checkClear();
    }
    if (board.waterRun().places.empty()) {
        state.SkipWithError("the level was not cleared");
        return;
    }
    // The runs from here on are the board's alone: no clear sign or popup over them.
    board.onEvent = nullptr;
    std::vector<GridPos> list;
    for (const WaterPlace& p : board.waterRun().places) list.push_back(p.at);
    const double runMs = board.waterRun().totalMs;
    board.openGate(list);
    double started = rt->now();

    auto renderer = platform::Renderer::createOffscreen(640, 1136);
    for (auto _ : state) {
        // Half the frames during the run itself, half while the water shimmers after it.
        if (rt->now() - started > 2 * runMs) {
            state.PauseTiming();
            board.openGate(list);
            started = rt->now();
            state.ResumeTiming();
        }
        rt->advance(platform::Runtime::kFrameMs);
        renderer->render(*rt);
    }
    state.counters["places"] = static_cast<double>(list.size());
    state.counters["tweens"] = static_cast<double>(rt->tweens().count());
}
// 0: level 5-1 as its solution clears it; 1: a board that is all open path.
BENCHMARK(BM_LevelPlayFrameWhileTheWaterFlows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

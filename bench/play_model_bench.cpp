// The play model on the level play screen: one undo or redo of a drag with the board's redraw
// (the model's step, the sliding copies made and the bricks drawn on their new cells), and
// reading the par file of the shipped levels.

#include <benchmark/benchmark.h>

#include <memory>

#include "shipped_game_setup.h"
#include "game/progress/mgr_par.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/solver.h"

namespace {

using namespace sluice;
using namespace sluice::game;

// Level 5-1 (all 8 by 10 cells) after the first drag of its solution; each iteration undoes it
// or redoes it, alternately, and finishes the slide, so the bricks are drawn where they land.
void BM_UndoOrRedoOneDragWithTheBoardRedraw(benchmark::State& state) {
    bench::ShippedGameSetup env("sluice_play_model_bench");
    auto* game = env.openFullLevel();
    if (!game) {
        state.SkipWithError("the level play screen did not open on a full level");
        return;
    }
    const SolveResult solved = solveLevel(game->ge->grid());
    if (solved.solution.empty()) {
        state.SkipWithError("no solution to drag");
        return;
    }
    env.playDrag(*game, solved.solution.front());
    if (game->attempt().drags() != 1) {
        state.SkipWithError("the drag was not made");
        return;
    }
    bool back = true;
    for (auto _ : state) {
        const bool stepped = back ? game->undo() : game->redo();
        game->ge->finishSlide();
        if (!stepped) state.SkipWithError("no step was taken");
        back = !back;
    }
}
BENCHMARK(BM_UndoOrRedoOneDragWithTheBoardRedraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The shipped par file read through the resource manager and made into the table.
void BM_ReadTheParFile(benchmark::State& state) {
    bench::ShippedGameSetup env("sluice_play_model_bench");
    for (auto _ : state) {
        mgr_par.init();
        if (!mgr_par.getPar(100)) state.SkipWithError("the par file has no entry for level 100");
    }
}
BENCHMARK(BM_ReadTheParFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

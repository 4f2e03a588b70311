// Verifying the shipped levels: reading and solving all 100 level files, on one thread and on
// every processor, with the largest number of boards one level's search met.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "rules/levels/level_set.h"

namespace {

using namespace sluice::game;

const std::string& levelsDir() {
    static const std::string dir = std::string(SLUICE_BUILD_RES) + "/dat/levels";
    return dir;
}

void verifyAll(benchmark::State& state, unsigned jobs) {
    std::size_t most = 0, total = 0;
    int mostLevel = 0, ok = 0;
    for (auto _ : state) {
        const auto checks = checkLevelSet(levelsDir(), {}, jobs);
        most = total = 0;
        ok = 0;
        for (const LevelCheck& c : checks) {
            ok += c.ok() ? 1 : 0;
            total += c.result.states;
            if (c.result.states > most) {
                most = c.result.states;
                mostLevel = c.id;
            }
        }
        benchmark::DoNotOptimize(ok);
    }
    if (ok != levelSetSize()) state.SkipWithError("a shipped level is missing or defective");
    state.counters["levels_ok"] = ok;
    state.counters["most_states"] = static_cast<double>(most);
    state.counters["most_states_level"] = mostLevel;
    state.counters["total_states"] = static_cast<double>(total);
}

void BM_VerifyShippedLevelsOneThread(benchmark::State& state) { verifyAll(state, 1); }
void BM_VerifyShippedLevelsAllProcessors(benchmark::State& state) { verifyAll(state, 0); }

}  // namespace

BENCHMARK(BM_VerifyShippedLevelsOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VerifyShippedLevelsAllProcessors)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();

// Verifying and solving the shipped levels: reading and checking all 100 level files, on one
// thread and on every processor; the solver's speed in boards searched per second; level 90 from
// its start; and the next-drag hint on each of the ten hardest levels, from its start and from
// half way through its solution (the median of each).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "rules/levels/level_set.h"
#include "rules/play/play_model.h"

namespace {

using namespace sluice::game;
using sluice::GridPos;
using sluice::RulesConstant;

const std::string& levelsDir() {
    static const std::string dir = std::string(SLUICE_BUILD_RES) + "/dat/levels";
    return dir;
}

// Every shipped level as read and solved once.
const std::vector<LevelCheck>& shippedLevels() {
    static const std::vector<LevelCheck> checks = checkLevelSet(levelsDir(), {}, 0);
    return checks;
}

bool allShippedOk() {
    return std::ranges::all_of(shippedLevels(), [](const LevelCheck& c) { return c.ok(); });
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

// Boards searched per second over all shipped levels, one thread, files already read.
void BM_SolverStatesPerSecond(benchmark::State& state) {
    if (!allShippedOk()) return state.SkipWithError("a shipped level is missing or defective");
    std::size_t states = 0;
    for (auto _ : state) {
        for (const LevelCheck& c : shippedLevels()) {
            const SolveResult r = solveLevel(c.level);
            states += r.states;
            benchmark::DoNotOptimize(r.drags);
        }
    }
    state.counters["states_per_second"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}

void BM_SolveLevel90(benchmark::State& state) {
    if (!allShippedOk()) return state.SkipWithError("a shipped level is missing or defective");
    const Grid& level = shippedLevels().at(89).level;
    SolveResult r;
    for (auto _ : state) {
        r = solveLevel(level);
        benchmark::DoNotOptimize(r.drags);
    }
    state.counters["states"] = static_cast<double>(r.states);
    state.counters["drags"] = r.drags;
}

// The ten levels whose search meets the most boards, hardest first.
std::vector<const LevelCheck*> hardestLevels() {
    std::vector<const LevelCheck*> levels;
    for (const LevelCheck& c : shippedLevels()) levels.push_back(&c);
    std::ranges::stable_sort(levels, [](const LevelCheck* a, const LevelCheck* b) { return a->result.states > b->result.states; });
    levels.resize(std::min<std::size_t>(levels.size(), 10));
    return levels;
}

// The board after the first drags of a level's solution.
Grid afterDrags(const Grid& level, const std::vector<Drag>& drags, std::size_t count) {
    PlayModel attempt(level);
    for (std::size_t d = 0; d < count; ++d) attempt.drag(drags[d].code, {drags[d].to.x - drags[d].from.x, drags[d].to.y - drags[d].from.y});
    return attempt.current();
}

// One hint, as the hint button asks for it during play: the next drag of an optimal solution from
// board. Each iteration is one solve; the median_ms counter is the median of the iterations.
void hintOn(benchmark::State& state, const Grid& board) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const auto hint = nextOptimalDrag(board);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        if (!hint) return state.SkipWithError("no hint on a solvable board");
        ms.push_back(took.count());
    }
    std::ranges::sort(ms);
    const std::size_t n = ms.size();
    state.counters["median_ms"] = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    state.counters["slowest_ms"] = ms.back();
}

// A hint from the start of each of the ten hardest levels, and from half way through their
// solution, each its own benchmark named after the level.
void registerHints() {
    if (!allShippedOk()) {
        benchmark::RegisterBenchmark("BM_HintFromStart", [](benchmark::State& state) {
            state.SkipWithError("a shipped level is missing or defective");
        });
        return;
    }
    for (const LevelCheck* c : hardestLevels()) {
        const std::string id = std::to_string(c->id);
        const auto& drags = c->result.solution;
        benchmark::RegisterBenchmark(("BM_HintFromStart/level:" + id).c_str(), hintOn, c->level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15);
        benchmark::RegisterBenchmark(("BM_HintHalfWay/level:" + id).c_str(), hintOn,
                                     afterDrags(c->level, drags, drags.size() / 2))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15);
    }
}

}  // namespace

BENCHMARK(BM_VerifyShippedLevelsOneThread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VerifyShippedLevelsAllProcessors)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SolverStatesPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SolveLevel90)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerHints();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

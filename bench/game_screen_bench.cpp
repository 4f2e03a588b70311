// The level play screen: one frame with a full level, a brick being dragged and the timer pulse
// running, updated and drawn offscreen; and the program's start up to its first frame.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "full_level_screen.h"
#include "game/screens/scn_game.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/solver.h"

extern char** environ;

namespace {

using namespace sluice;
using namespace sluice::game;
namespace fs = std::filesystem;

void BM_LevelPlayFrameWhileDragging(benchmark::State& state) {
    sluice::bench::FullLevelScreen screen("sluice_game_screen_bench");
    if (!screen.game) {
        state.SkipWithError("the level play screen did not open on a full level");
        return;
    }
    platform::Runtime* rt = screen.rt.get();
    ScnGame* game = screen.game;
    const SolveResult solved = solveLevel(game->ge->grid());
    if (solved.solution.empty()) {
        state.SkipWithError("no solution to drag");
        return;
    }
    const Drag& drag = solved.solution.front();
    const auto centre = [&](GridPos p) {
        return std::pair<double, double>{game->ge->x + p.x * 80 - 40, game->ge->y + p.y * 80 - 40};
    };
    const auto [fx, fy] = centre(drag.from);
    const auto [tx, ty] = centre(drag.waypoints.at(1));
    auto& touches = rt->touches();
    touches.touch(platform::TouchPhase::Began, fx, fy);
    auto renderer = platform::Renderer::createOffscreen(640, 1136);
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

// The whole program on a script that quits at once: start-up, the level play screen built and its
// first frame run, then the exit.
void BM_StartToFirstFrame(benchmark::State& state) {
    const fs::path home = fs::temp_directory_path() / "sluice_startup_bench";
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(home / "script.txt") << "wait 0\nquit\n";
    std::vector<std::string> args{SLUICE_BINARY, "--headless", "--home", home.string(), "--script",
                                  (home / "script.txt").string(), "--level", "5-1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = -1;
        int status = 0;
        if (posix_spawn(&pid, SLUICE_BINARY, &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    fs::remove_all(home);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// The board's costs: loading and drawing a full level, one frame of a glide, the clear test.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "game/board/board.h"
#include "platform/app/platform.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "rules/board/clear.h"

namespace {

using namespace sluice;
using namespace sluice::game;
namespace fs = std::filesystem;

// The raw board pointer belongs to neither smart pointer here: the board is made on the runtime's
// stage and closed by hand. The platform is declared first, so it is built before the runtime and,
// as members go in reverse order, outlives it.
struct BoardEnv {
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<platform::Runtime> rt;
    Board* board = nullptr;

    BoardEnv() {
        const fs::path home = fs::temp_directory_path() / "sluice_board_bench";
        // Makes the home folder on the way, and accepts folders that an earlier run left behind.
        fs::create_directories(home / "documents");
        platform::FileAreaPaths paths{fs::path(SLUICE_BUILD_RES).parent_path(), home / "documents", home, home};
        platform = std::make_unique<platform::Platform>(platform::FileAreas(paths), platform::DeviceProfile{}, true);
        cfg.build(std::nullopt, "google");
        cfg.set("errorprint", false);
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
        board = gameengine.new_(&rt->stage());
        board->init();
        board->disabled = false;
    }
    // A destructor body runs before the members are destroyed, so the board is closed while its
    // stage and the platform still exist.
    ~BoardEnv() { board->uninit(); }
};

// A full 8 by 10 level: a wall ring, doors, bricks of several shapes and open path.
Json fullLevel() {
    Json columns = Json::array();
    for (int x = 1; x <= 8; ++x) {
        Json col = Json::array();
        for (int y = 1; y <= 10; ++y) {
            int code = 1000;
            // The tests run from general to special and the last match wins: cell (4, 1) first
            // becomes wall, -1, and then a door, 100. A cell that no test matches stays open path,
            // 1000.
            if (x == 1 || x == 8 || y == 1 || y == 10) code = -1;
            if ((x == 4 && y == 1) || (x == 5 && y == 10)) code = 100;
            if (x >= 2 && x <= 3 && y >= 2 && y <= 3) code = 1;
            if (x == 6 && y >= 3 && y <= 5) code = 2;
            if (y == 7 && x >= 2 && x <= 4) code = 3;
            col.push_back(code);
        }
        // The map is a list of columns, so cell (x, y) lies at columns[x - 1][y - 1]; the door at
        // (4, 1) is columns[3][0].
        columns.push_back(col);
    }
    return Json{{"width", 8}, {"height", 10}, {"map", columns}};
}

void BM_LoadAndDrawFullLevel(benchmark::State& state) {
    BoardEnv env;
    const Json level = fullLevel();
    for (auto _ : state) {
        // From the second pass on, this loads over a board that is already drawn, so the time
        // covers replacing a level as well.
        env.board->applyLevel(level);
        env.board->updateMap();
    }
}
BENCHMARK(BM_LoadAndDrawFullLevel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GlideFrameOfAFourCellBrick(benchmark::State& state) {
    BoardEnv env;
    // A 2 by 2 brick in a long open room, the finger far to the right and back again.
    Json columns = Json::array();
    for (int x = 1; x <= 8; ++x) {
        Json col = Json::array();
        for (int y = 1; y <= 10; ++y) {
            int code = (x == 1 || x == 8 || y == 1 || y == 10) ? -1 : 1000;
            if (x <= 3 && x >= 2 && y >= 4 && y <= 5) code = 1;
            col.push_back(code);
        }
        columns.push_back(col);
    }
    env.board->applyLevel(Json{{"width", 8}, {"height", 10}, {"map", columns}});
    env.board->updateMap();
    auto& touches = env.rt->touches();
    // The finger goes down once and lifts only after the loop, so all timed frames belong to a
    // single drag.
    touches.touch(platform::TouchPhase::Began, 120, 280);
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The finger gets a new target only while the brick's view is at or beyond 120 or 440; in
        // between, the last target stands. Timing is paused around this, so only the frame itself
        // counts.
        if (env.board->currentBricks[0]->view->x >= 440 || env.board->currentBricks[0]->view->x <= 120) {
            touches.touch(platform::TouchPhase::Moved, right ? 600 : 40, 280);
            right = !right;
        }
        state.ResumeTiming();
        env.rt->advance(platform::Runtime::kFrameMs);
    }
    touches.touch(platform::TouchPhase::Ended, 120, 280);
}
BENCHMARK(BM_GlideFrameOfAFourCellBrick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ClearTestOnAFullBoard(benchmark::State& state) {
    // Every cell open between the doors: the flood visits the whole grid.
    Grid grid;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 10; ++y) grid.set(x, y, 1000);
    }
    // The doors and the wall overwrite cells that the loop opened, so they must come after it. Of
    // the 80 cells 77 stay open, and the doors lie in opposite corners.
    grid.set(1, 1, 100);
    grid.set(8, 10, 100);
    grid.set(8, 1, -1);
    grid.setWidth(8);
    grid.setHeight(10);
    for (auto _ : state) benchmark::DoNotOptimize(checkClear(grid, GridPos{1, 1}, GridPos{8, 10}));
}
BENCHMARK(BM_ClearTestOnAFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

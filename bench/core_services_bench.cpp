// Costs of the core services on their hot paths: reading a scrambled level file, one settings
// change with a full progress file (including the durable write), and a debug entry while debug
// mode is off. Run with --benchmark_repetitions=N to get medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/data_file.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "platform/app/platform.h"
#include "platform/files/file_areas.h"

namespace {

namespace fs = std::filesystem;
using sluice::Json;

// One temporary platform for the whole run, with the shipped configuration's switches.
struct BenchEnv {
    BenchEnv() {
        std::string pattern = (fs::temp_directory_path() / "sluice-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "res" / "dat" / "levels");
        fs::create_directories(root / "documents");
        platform = std::make_unique<sluice::platform::Platform>(
            sluice::platform::FileAreas({root, root / "documents", root / "caches", root / "tmp"}),
            sluice::platform::DeviceProfile{}, true);
        sluice::platform::FileAreas::writeFile(root / "res" / "dat" / "defsettings.jsn",
                                               R"({"Settings.Music":1,"Settings.Sound":1})");
        sluice::cfg.build(std::nullopt, "google");  // debug off, settings_compressed on
    }
    ~BenchEnv() {
        platform.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::unique_ptr<sluice::platform::Platform> platform;
};

BenchEnv& env() {
    static BenchEnv instance;
    return instance;
}

// A full 8 by 10 level, indented as the stage maker's files are, padded to 2 KB.
std::string levelText() {
    Json map = Json::array();
    for (int x = 1; x <= 8; ++x) {
        Json column = Json::array();
        for (int y = 1; y <= 10; ++y)
            column.push_back((x + y) % 3 == 0 ? 1000 : (y == 1 ? -1 : (x % 15) + 1));
        map.push_back(column);
    }
    Json level = {{"width", 8}, {"height", 10}, {"map", map}};
    std::string text = level.dump(2);
    level["note"] = std::string(text.size() < 2030 ? 2030 - text.size() : 0, 'x');
    return level.dump(2);
}

void BM_ReadObjfromFileScrambledLevel(benchmark::State& state) {
    env();
    const std::string scrambled = sluice::wrapDataFile(levelText());
    sluice::platform::FileAreas::writeFile(env().root / "res" / "dat" / "levels" / "37.jsn", scrambled);
    for (auto _ : state) {
        auto level = sluice::mgr_res.readObjfromFile("dat/levels/37.jsn");
        if (!level) state.SkipWithError("level did not decode");
        benchmark::DoNotOptimize(level);
    }
    state.counters["file_bytes"] = static_cast<double>(scrambled.size());
}
BENCHMARK(BM_ReadObjfromFileScrambledLevel)->Unit(benchmark::kMicrosecond);

void BM_SettingsSetWith250Keys(benchmark::State& state) {
    env();
    sluice::mgr_settings.reset();
    sluice::mgr_settings.init();
    // A finished game: a cleared flag and a best time for 100 levels, plus 50 other keys.
    for (int id = 1; id <= 100; ++id) {
        sluice::mgr_settings.set("_" + std::to_string(id), true);
        sluice::mgr_settings.set(std::to_string(id) + "_rec", 10 + id % 50);
    }
    for (int i = 0; sluice::mgr_settings.settings().size() < 250; ++i) {
        sluice::mgr_settings.set("other_" + std::to_string(i), "value " + std::to_string(i));
    }
    int seconds = 0;
    for (auto _ : state) sluice::mgr_settings.set("37_rec", ++seconds);
    state.counters["keys"] = static_cast<double>(sluice::mgr_settings.settings().size());
    state.counters["file_bytes"] =
        static_cast<double>(fs::file_size(env().root / "documents" / "settings.jsn"));
}
BENCHMARK(BM_SettingsSetWith250Keys)->Unit(benchmark::kMillisecond);

void BM_DebugEntryWithDebugOff(benchmark::State& state) {
    env();
    sluice::cfg.set("debug", false);
    const std::string name = "scn_game";
    const Json board = {{"width", 8}, {"height", 10}};
    int frame = 0;
    for (auto _ : state) {
        sluice::log.debug("frame", ++frame, name, board);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DebugEntryWithDebugOff)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

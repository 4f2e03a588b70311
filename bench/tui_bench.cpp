// Building a 60-node layout document whose parsed form is already in the cache, as every
// screen does on each visit after the first: groups, rectangles, labels, pictures, buttons,
// nine-slice panels and a nested document. The tree is taken down outside the timing.
// Run with --benchmark_repetitions=N to get medians.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/json.h"
#include "common/config/mgr_cfg.h"
#include "common/tui/mgr_tui.h"
#include "platform/app/platform.h"
#include "platform/core/sdl_handles.h"
#include "platform/files/file_areas.h"
#include "platform/runtime/runtime.h"

namespace {

namespace fs = std::filesystem;
using sluice::Json;

// Makes the parent folders first because IMG_SavePNG creates none; the first call thus also
// creates res, where BenchEnv then writes the two documents.
void savePicture(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 90, 140, 200, 255));
    IMG_SavePNG(s.get(), path.c_str());
}

// In these builders a brace list whose elements are all pairs starting with a string becomes a
// JSON object; any other, such as the three colour numbers, becomes an array.
Json rect(const std::string& id, double x, double y) {
    return {{"type", "rect"}, {"id", id}, {"color", {40, 80, 120}}, {"boxsize", {60, 40, 0}}, {"pos", {x, y, 1}}};
}
Json label(const std::string& id, double x, double y) {
    return {{"type", "label"}, {"id", id},           {"text", "Level " + id}, {"boxsize", {200, 40}},
            {"fontsize", 24},  {"pos", {x, y, 1}},   {"anchor", {0, 1}},      {"halign", "left"}};
}
Json sprite(const std::string& id, double x, double y) {
    return {{"type", "sprite"}, {"id", id}, {"image", "images/star.png"}, {"pos", {x, y, 1}}, {"anchor", {0.5, 0.5}}};
}
Json button(const std::string& id, double x, double y) {
    return {{"type", "button"}, {"id", id}, {"imagedefault", {"", "images/button.png"}},
            {"imageover", {"", "images/button.png"}}, {"pos", {x, y, 4}}, {"anchor", {0.5, 0.5}}};
}
Json panel(const std::string& id) {
    return {{"type", "scale9sprite"}, {"id", id},        {"image", {"", "images/panel.png"}}, {"imagesize", {90, 60}},
            {"insetleft", 0},         {"insetright", 0}, {"insettop", 0},                     {"insetbottom", 0},
            {"boxsize", {90, 40, 1}}, {"pos", {50, 50, 4}}, {"anchor", {0.5, 0.5}}};
}

// The root, four layers of 12 nodes, a nested document holder and its 6 nodes: 60 layout objects.
Json screenDocument() {
    // Each layer is its group plus 1 panel, 4 rectangles, 4 labels, 2 sprites and 1 button, so 13
    // objects; 4 * 13 + the root + the holder + 6 nested = 60.
    Json layers = Json::array();
    for (int l = 0; l < 4; ++l) {
        const std::string p = "l" + std::to_string(l);
        // Json::array makes the wrapping explicit: a plain brace list around one value may copy
        // that value instead of making a list of one.
        Json kids = Json::array({panel(p + "panel")});
        for (int i = 0; i < 4; ++i) kids.push_back(rect(p + "r" + std::to_string(i), 20 + 70 * i, 20));
        for (int i = 0; i < 4; ++i) kids.push_back(label(p + "t" + std::to_string(i), 20, 80 + 45 * i));
        for (int i = 0; i < 2; ++i) kids.push_back(sprite(p + "s" + std::to_string(i), 300 + 60 * i, 100));
        kids.push_back(button(p + "btn", 50, 20));
        // The step of 25 equals the box height, so the layers start at 0, 25, 50 and 75.
        layers.push_back({{"type", "group"}, {"id", p}, {"boxsize", {100, 25, 1}}, {"pos", {0, 25 * l, 1}},
                          {"anchor", {0, 1}}, {"children", kids}});
    }
    // The name must match the file BenchEnv writes from partDocument().
    layers.push_back({{"type", "tui"}, {"id", "nested"}, {"tui", "bench_part.tui"}, {"boxsize", {100, 10, 1}}});
    return {{"type", "group"}, {"id", "root"}, {"children", layers}};
}

Json partDocument() {
    Json kids = Json::array(
        {rect("pr0", 10, 10), rect("pr1", 80, 10), label("pt0", 10, 60), label("pt1", 10, 110), sprite("ps0", 200, 40)});
    return {{"type", "group"}, {"id", "partRoot"}, {"children", kids}};
}

// The pictures and documents are written before the platform and runtime start, and the folder
// outlives both.
struct BenchEnv {
    BenchEnv() {
        std::string pattern = (fs::temp_directory_path() / "sluice-tui-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so pattern holds the real
        // folder name only after this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "documents");
        savePicture(root / "res/images/star.png", 48, 48);
        savePicture(root / "res/images/button.png", 200, 80);
        savePicture(root / "res/images/panel.png", 90, 60);
        sluice::platform::FileAreas::writeFile(root / "res/bench_screen.tui", screenDocument().dump());
        sluice::platform::FileAreas::writeFile(root / "res/bench_part.tui", partDocument().dump());
        platform = std::make_unique<sluice::platform::Platform>(
            sluice::platform::FileAreas({root, root / "documents", root / "caches", root / "tmp"}),
            sluice::platform::DeviceProfile{}, true);
        runtime = std::make_unique<sluice::platform::Runtime>(sluice::platform::RuntimeOptions{640, 960});
        sluice::cfg.build(std::nullopt, "google");
    }
    // Members are destroyed only after this body ends, so the explicit resets are what take the
    // services down before their files go. The error code keeps a failed removal from throwing out
    // of a destructor.
    ~BenchEnv() {
        sluice::mgr_tui.reset();
        runtime.reset();
        platform.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::unique_ptr<sluice::platform::Platform> platform;
    std::unique_ptr<sluice::platform::Runtime> runtime;
};

BenchEnv& env() {
    static BenchEnv instance;
    return instance;
}

// Walks the whole tree. An object without layout info adds nothing itself, but its children are
// still visited.
size_t countLayoutObjects(sluice::platform::DisplayObject& o) {
    size_t n = sluice::layoutInfo(o) ? 1 : 0;
    if (auto* g = o.asGroup()) {
        for (const auto& c : g->children()) n += countLayoutObjects(*c);
    }
    return n;
}

void BM_BuildCachedLayout60(benchmark::State& state) {
    // Must come before the first load, since building the environment writes the documents and
    // starts the platform.
    auto& e = env();
    // The first load reads and caches both documents; a tree kept on the stage keeps the
    // pictures decoded, as the screen being replaced does in the game.
    sluice::platform::DisplayObject* warm = sluice::mgr_tui.loadtui("bench_screen.tui");
    if (!warm) {
        state.SkipWithError("the bench document does not build");
        return;
    }
    e.runtime->stage().insert(warm);
    state.counters["nodes"] = static_cast<double>(countLayoutObjects(*warm));
    for (auto _ : state) {
        sluice::platform::DisplayObject* root = sluice::mgr_tui.loadtui("bench_screen.tui");
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        sluice::tui_removeSelf(*root);
        state.ResumeTiming();
    }
    // The library may call this function several times with growing iteration counts, all on the
    // same stage; without this, each call would leave another tree there.
    sluice::tui_removeSelf(*warm);
}
// With no fixed iteration count the library picks one by trial runs; the environment and the
// layout cache last across them.
BENCHMARK(BM_BuildCachedLayout60)->Unit(benchmark::kMicrosecond);

}  // namespace

// The environment is built when the benchmark first runs, so only listing the benchmarks creates
// no temporary folder.
BENCHMARK_MAIN();

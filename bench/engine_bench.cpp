// Frame cost of the engine on a busy scene, and the start-up of the headless program.

#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/sdl_handles.h"
#include "platform/display/image.h"
#include "platform/display/text.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "start_timing.h"

namespace {

using namespace sluice::platform;

// Like the board's pictures: opaque, with transparent rounded-off corners.
std::string makePicture(int size) {
    // The size is part of the name, so the 40 and 80 pixel pictures don't overwrite each other.
    const auto path = std::filesystem::temp_directory_path() / ("sluice_bench_" + std::to_string(size) + ".png");
    const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ABGR8888));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 220, 180, 90, 255));
    const int r = size / 5;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // dx and dy tell how far a pixel reaches into a corner zone, and are 0 between the
            // zones. For size 40, r is 8: x = 0 gives 8, x = 8 to 31 give 0, and x = 39 gives 8
            // again.
            const int dx = x < r ? r - x : x >= size - r ? x - (size - r - 1) : 0;
            const int dy = y < r ? r - y : y >= size - r ? y - (size - r - 1) : 0;
            // Clears what lies outside the corner's circle: with r = 8, pixel (2, 2) gives 36 + 36
            // = 72, above 64, and turns transparent, while (3, 3) gives 50 and stays. The pitch
            // counts bytes, hence the division by 4 for 32-bit pixels.
            if (dx * dx + dy * dy > r * r) px[y * (s->pitch / 4) + x] = 0;
        }
    }
    IMG_SavePNG(s.get(), path.c_str());
    return path.string();
}

// 300 pictures laid out like boards (quarter and cell sizes), 40 texts and 20 running tweens.
struct BusyScene {
    Runtime rt{RuntimeOptions{640, 1136}};
    // Plain pointers to pictures in the runtime's tree, kept so that tweens can be started and
    // cancelled on them.
    std::vector<Image*> images;

    BusyScene() {
        const std::string quarter = makePicture(40), cell = makePicture(80);
        Group& g = *rt.stage().add<Group>();
        for (int i = 0; i < 300; ++i) {
            // Every fifth picture is a large one, 60 of the 300. Sixteen go in a row, which makes
            // 19 rows, the last at y = 1028 and so still inside the 1136 high area.
            Image* img = newImage(g, i % 5 == 0 ? cell : quarter);
            img->x = 20 + (i % 16) * 40;
            img->y = 20 + (i / 16) * 56;
            images.push_back(img);
        }
        for (int i = 0; i < 40; ++i) {
            auto* t = g.add<Text>(TextOptions{"Level " + std::to_string(i + 1) + " 00:42", kSystemFontBold, 24});
            t->x = 80 + (i % 4) * 160;
            t->y = 60 + (i / 4) * 100;
        }
        // Takes pictures 0, 15, 30 and so on to 285. These are all multiples of 5, so the moving
        // pictures are all large ones.
        for (int i = 0; i < 20; ++i) startTween(images[static_cast<size_t>(i) * 15]);
    }

    // Each tween starts again when it ends, so 20 keep running.
    void startTween(Image* img) {
        TweenParams p;
        p.time = 1000;
        p.easing = easing::inOutQuad;
        // The targets come from the present state: each round turns 90 degrees further, and alpha
        // swings between its two ends, since 1.0 is above 0.6 and leads to 0.5, which leads back
        // to 1.0.
        p.values = {{TweenProperty::Rotation, img->rotation + 90}, {TweenProperty::Alpha, img->alpha > 0.6 ? 0.5 : 1.0}};
        // The callback holds this and the picture as plain pointers, so the scene must stay where
        // it was built for as long as its tweens run.
        p.onComplete = [this, img](DisplayObject&) { startTween(img); };
        rt.tweens().to(img, std::move(p), rt.now());
    }

    void frame() { rt.advance(Runtime::kFrameMs); }
};

void BM_FrameUpdateAndDraw(benchmark::State& state) {
    BusyScene scene;
    auto renderer = Renderer::createOffscreen(640, 1136);
    for (auto _ : state) {
        scene.frame();
        renderer->render(scene.rt);
    }
    // Read after the loop as a check on the load: the tweens should still be running by then, as
    // each restarts itself.
    state.counters["tweens"] = static_cast<double>(scene.rt.tweens().count());
    state.counters["draws"] = renderer->lastDrawCalls();
}
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameUpdateOnly(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame in which nothing moved: the tree is recorded and found unchanged, nothing is drawn.
void BM_FrameUnchanged(benchmark::State& state) {
    BusyScene scene;
    for (Image* img : scene.images) scene.rt.tweens().cancelAll(img);
    auto renderer = Renderer::createOffscreen(640, 1136);
    // This first draw is left out of the timing; it gives the timed frames a picture to be
    // compared with.
    renderer->render(scene.rt);
    for (auto _ : state) {
        scene.frame();
        if (renderer->render(scene.rt)) state.SkipWithError("an unchanged frame was drawn");
    }
    state.counters["draws"] = renderer->lastDrawCalls();
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole program up to its first drawn frame (the exit is not timed).
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "sluice_bench_home";
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        const double ms = sluice::bench::msToFirstFrame(SLUICE_BINARY, {"--headless", "--home", home.string()});
        if (ms < 0) {
            state.SkipWithError("the program did not draw its first frame and end");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        // The library expects seconds, so 250 ms is handed over as 0.25.
        state.SetIterationTime(ms / 1000);
    }
}
// Manual time reports only the value set in the loop, not the whole life of the process. The fixed
// counts give 10 starts in each of 3 repetitions, 30 in all.
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

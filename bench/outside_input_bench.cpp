// Costs of what comes from outside the game, by its size: an ad list and a settings file with
// many keys, a long text wrapped and shown in an alert, and a fetch of an ad list with its icons
// from a local server, reporting the longest time the event thread spent on one round of
// completions (a frame is 33 ms; none may come near 50). Run with --benchmark_repetitions=N to
// get medians.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/ads/ad_list.h"
#include "common/ads/mgr_ads.h"
#include "common/config/mgr_cfg.h"
#include "common/settings/mgr_settings.h"
#include "base/json.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/display/text.h"
#include "platform/files/file_areas.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web.h"

namespace {

namespace fs = std::filesystem;
using namespace sluice;

// One temporary platform with a web service for the whole run.
struct BenchEnv {
    BenchEnv() {
        std::string pattern = (fs::temp_directory_path() / "sluice-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "res" / "dat");
        fs::create_directories(root / "documents");
        fs::create_directories(root / "caches");
        platform = std::make_unique<platform::Platform>(
            platform::FileAreas({root, root / "documents", root / "caches", root / "tmp"}), platform::DeviceProfile{},
            true);
        web = std::make_unique<platform::Web>(rt.mainQueue(), true);
        platform->setWeb(web.get());
        platform::FileAreas::writeFile(root / "res" / "dat" / "defsettings.jsn", R"({"Settings.Music":1})");
        cfg.build(std::nullopt, "google");
        cfg.set("errorprint", false);
        cfg.set("errorlog", false);
    }
    ~BenchEnv() {
        mgr_ads.reset();
        web.reset();
        platform.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    platform::Runtime rt{platform::RuntimeOptions{640, 1136}};
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<platform::Web> web;
};

BenchEnv& env() {
    static BenchEnv instance;
    return instance;
}

// Sizes from low to high, a multiplier apart, and the cost's growth fitted to them.
void bySize(benchmark::internal::Benchmark* b, int multiplier, std::int64_t low, std::int64_t high) {
    b->RangeMultiplier(multiplier)->Range(low, high)->Complexity()->Unit(benchmark::kMillisecond);
}

// A well-formed list of three apps followed by n keys of no meaning.
std::string adListWithKeys(std::int64_t n) {
    std::string text = R"({"list":[{"icon":"https://a.test/1.png","name":"One","url":"https://a.test/1"},)"
                       R"({"icon":"https://a.test/2.png","name":"Two","url":"https://a.test/2"},)"
                       R"({"icon":"https://a.test/3.png","name":"Three","url":"https://a.test/3"}],"ver":1)";
    for (std::int64_t i = 0; i < n; ++i) text += ",\"k" + std::to_string(i) + "\":0";
    return text + "}";
}

void BM_ParseAdListWithManyKeys(benchmark::State& state) {
    const std::string text = adListWithKeys(state.range(0));
    if (text.size() > AD_LIST_MAX_BYTES) state.SkipWithError("the list is over the size cap");
    for (auto _ : state) benchmark::DoNotOptimize(parseAdList(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseAdListWithManyKeys)->Apply([](benchmark::internal::Benchmark* b) { bySize(b, 4, 1 << 10, 1 << 16); });

// settings.jsn of n keys, written to the documents area; its path.
fs::path settingsFileWithKeys(std::int64_t n) {
    Json settings = Json::object();
    for (std::int64_t i = 0; i < n; ++i) settings["key" + std::to_string(i)] = i;
    const fs::path file = env().root / "documents" / "settings.jsn";
    platform::FileAreas::writeFile(file, settings.dump());
    return file;
}

// Up to the most a settings file may hold.
void settingsSizes(benchmark::internal::Benchmark* b) { bySize(b, 2, 1 << 10, 1 << 13); }

void BM_LoadSettingsWithManyKeys(benchmark::State& state) {
    settingsFileWithKeys(state.range(0));
    for (auto _ : state) mgr_settings.load();
    state.SetComplexityN(state.range(0));
    mgr_settings.reset();
}
BENCHMARK(BM_LoadSettingsWithManyKeys)->Apply(settingsSizes);

// One change saved with a settings file of n keys on disk (its merge and durable write).
void BM_ChangeOneSettingWithManyKeys(benchmark::State& state) {
    settingsFileWithKeys(state.range(0));
    mgr_settings.load();
    int value = 0;
    for (auto _ : state) mgr_settings.set("Settings.Music", Json(++value % 2));
    state.SetComplexityN(state.range(0));
    mgr_settings.reset();
}
BENCHMARK(BM_ChangeOneSettingWithManyKeys)->Apply(settingsSizes);

void BM_WrapOneLongWord(benchmark::State& state) {
    const std::string word(static_cast<std::size_t>(state.range(0)), 'w');
    for (auto _ : state) {
        platform::Text text(platform::TextOptions{word, platform::kSystemFont, 26, 500, platform::TextAlign::Center});
        benchmark::DoNotOptimize(text.lines().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapOneLongWord)->Apply([](benchmark::internal::Benchmark* b) { bySize(b, 4, 1 << 8, 1 << 17); });

void BM_AlertWithALongMessage(benchmark::State& state) {
    std::string message;
    while (message.size() < static_cast<std::size_t>(state.range(0))) message += "A new version is out. ";
    platform::Runtime& rt = env().rt;
    for (auto _ : state) {
        const int id = rt.alerts().show("Update", message, {"Update", "Next time"});
        rt.alerts().cancel(id);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AlertWithALongMessage)->Apply([](benchmark::internal::Benchmark* b) { bySize(b, 8, 1 << 8, 1 << 17); });

// The maker's ad server on 127.0.0.1: one list and the same icon under every name.
class LocalAdServer {
public:
    explicit LocalAdServer(std::string icon) : icon_(std::move(icon)) {
        server_.Get("/ad/ad.php", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.set_content(list_, "application/json");
        });
        server_.Get(R"(/icons/(.+))", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(icon_, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalAdServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void setList(std::string list) {
        std::lock_guard lock(mutex_);
        list_ = std::move(list);
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::string list_;
    const std::string icon_;
    int port_ = -1;
    std::thread thread_;
};

std::string iconBytes() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // A pattern, so the picture does not compress to nothing.
        for (int x = 0; x < 256; ++x) {
            row[x] = 0xFF000000u | static_cast<Uint32>((x * 7 + y * 13) & 0xFF) << 8 | static_cast<Uint32>(x ^ y);
        }
    }
    const fs::path file = env().root / "bench_icon.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return platform::FileAreas::readFile(file).value_or("");
}

// A fetch of a list of n apps, each with an icon of its own, into an empty cache.
void BM_FetchAdListWithIcons(benchmark::State& state) {
    env();
    LocalAdServer server(iconBytes());
    Json list = Json::object();
    list["list"] = Json::array();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        const std::string name = "app" + std::to_string(i);
        list["list"].push_back(
            {{"icon", server.base() + "/icons/" + name + ".png"}, {"name", name}, {"url", "https://maker.test/" + name}});
    }
    server.setList(list.dump());
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(env().root / "caches", ec);
        fs::create_directories(env().root / "caches");
        mgr_ads.reset();
        cfg.set("adserverurl", server.base());
        cfg.set("productid", 0);
        mgr_settings.init();
        mgr_ads.init();
        state.ResumeTiming();
        mgr_ads.adbarDownload(true);
        while (mgr_ads.downloading()) {
            const auto start = std::chrono::steady_clock::now();
            env().rt.mainQueue().drain();
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            longestMs = std::max(longestMs, spent.count());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    state.counters["longest_drain_ms"] = longestMs;
}
BENCHMARK(BM_FetchAdListWithIcons)->Arg(16)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

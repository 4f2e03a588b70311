// The engine's downloads as the browser build runs them (emscripten_fetch), for the browser
// tests: runs the cases the page lists in window.probeCases through platform::Web, and puts what
// each callback saw, and the files left behind, in window.probeResults.
//
// A case: {"name", "url", "timeoutMs", "maxBytes" (or null), "previous" (the destination holds
// "previous" first), "cancelAfterMs" (or null: cancel the download that long after it started)}.

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/main_queue.h"
#include "platform/web/web.h"

namespace fs = std::filesystem;
using sluice::platform::DownloadFailure;
using sluice::platform::DownloadResult;
using Json = nlohmann::json;

namespace {

// The cancelled downloads get this long to misbehave before the results are reported.
constexpr double kQuietMs = 1500;

// One case from the page together with what became of it. The callback finds its case again by its
// index in Probe::cases, so the vector must not be reordered or shortened while downloads run.
struct Case {
    Json spec;
    fs::path folder;
    sluice::platform::DownloadId id = 0;
    double startedMs = 0;
    bool cancelled = false;
    // Stays empty until the callback runs, which is how report() tells a download that never
    // called back from one that failed.
    std::optional<Json> outcome;
};

// web is built from queue, so queue has to be declared first: members are initialized in
// declaration order and destroyed in reverse.
struct Probe {
    sluice::platform::MainQueue queue;
    std::unique_ptr<sluice::platform::Web> web = std::make_unique<sluice::platform::Web>(queue, false);
    std::vector<Case> cases;
    // True only while frame() drains the queue. The callback copies it into "onEventThread", so a
    // callback made directly from download() or cancel() shows up as false.
    bool draining = false;
    // Zero means start() has not run, which keeps an empty case list from being started again on
    // each frame. Afterwards it marks where the quiet time begins.
    double lastStartMs = 0;
};

const char* failureName(DownloadFailure failure) {
    switch (failure) {
        case DownloadFailure::None: return "none";
        case DownloadFailure::UnsupportedUrl: return "unsupported-url";
        case DownloadFailure::Network: return "network";
        case DownloadFailure::Timeout: return "timeout";
        case DownloadFailure::HttpStatus: return "http-status";
        case DownloadFailure::TooLarge: return "too-large";
        case DownloadFailure::Rejected: return "rejected";
        case DownloadFailure::File: break;
    }
    return "file";
}

// Nothing when the file cannot be opened, as opposed to an empty string for an empty file;
// report() passes that difference on as null against "".
std::optional<std::string> contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory iteration has no defined order and the page needs a stable list. An
// error ends the listing with the names found so far.
Json filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Probe* gProbe = nullptr;

// Works in two passes: the vector is complete before the first download starts, so neither the
// reference c nor the indexes held by callbacks are upset by it growing.
void start(Probe& probe) {
    const Json specs = Json::parse(emscripten_run_script_string("JSON.stringify(window.probeCases || [])"));
    int index = 0;
    for (const Json& spec : specs) {
        Case c;
        c.spec = spec;
        c.folder = fs::path("/probe") / std::to_string(index++);
        fs::create_directories(c.folder);
        probe.cases.push_back(std::move(c));
    }
    for (std::size_t i = 0; i < probe.cases.size(); ++i) {
        Case& c = probe.cases[i];
        const fs::path destination = c.folder / "target.bin";
        if (c.spec.value("previous", false)) std::ofstream(destination, std::ios::binary) << "previous";
        sluice::platform::DownloadOptions options;
        options.timeoutMs = c.spec.value("timeoutMs", 30000L);
        // A null or absent maxBytes leaves the default of DownloadOptions in place.
        if (c.spec.contains("maxBytes") && c.spec["maxBytes"].is_number()) options.maxBytes = c.spec["maxBytes"].get<std::uint64_t>();
        // The body's own check: accepts a body that starts with the given text.
        if (c.spec.contains("acceptPrefix") && c.spec["acceptPrefix"].is_string()) {
            options.accept = [prefix = c.spec["acceptPrefix"].get<std::string>()](const fs::path& body) {
                const auto content = contentOf(body);
                // rfind from position 0 can match only at the very start, so the rest of the body
                // is not searched. A body that cannot be read is refused.
                return content && content->rfind(prefix, 0) == 0;
            };
        }
        c.startedMs = emscripten_get_now();
        c.id = probe.web->download(c.spec.value("url", std::string()), destination, options,
                                   [&probe, i](const DownloadResult& result) {
            Case& done = probe.cases[i];
            done.outcome = Json{{"failure", failureName(result.failure)},
                                {"httpStatus", result.httpStatus},
                                {"bytes", result.bytes},
                                {"error", result.error},
                                {"onEventThread", probe.draining}};
        });
    }
    probe.lastStartMs = emscripten_get_now();
}

void report(Probe& probe) {
    Json results = Json::array();
    for (const Case& c : probe.cases) {
        const auto content = contentOf(c.folder / "target.bin");
        results.push_back({{"name", c.spec.value("name", std::string())},
                           {"called", c.outcome.has_value()},
                           {"outcome", c.outcome.value_or(Json())},
                           {"content", content ? Json(*content) : Json()},
                           {"files", filesIn(c.folder)}});
    }
    // JSON text is itself a JavaScript expression, so it is assigned without quoting.
    const std::string script = "window.probeResults = " + results.dump() + ";";
    emscripten_run_script(script.c_str());
}

// One step of the browser's main loop: start once, make the cancels that are due, drain the queue,
// then report when nothing is pending. waiting is worked out before the drain, so an outcome that
// arrives in this drain is reported on a later frame.
void frame() {
    Probe& probe = *gProbe;
    if (probe.cases.empty() && probe.lastStartMs == 0) start(probe);
    const double now = emscripten_get_now();
    bool waiting = false;
    for (Case& c : probe.cases) {
        // contains() comes first because operator[] on a non-const object would insert the missing
        // key into the spec.
        const Json& cancelAfter = c.spec.contains("cancelAfterMs") ? c.spec["cancelAfterMs"] : Json();
        if (cancelAfter.is_number() && !c.cancelled && now - c.startedMs >= cancelAfter.get<double>()) {
            probe.web->cancel(c.id);
            c.cancelled = true;
        }
        // A case with a cancel time is not waited for, since its callback may rightly never come;
        // only the quiet time gives it a chance to show up.
        if (!c.outcome && !cancelAfter.is_number()) waiting = true;
    }
    probe.draining = true;
    probe.queue.drain();
    probe.draining = false;
    // With the last start at 200 ms, the report comes at 1700 ms at the earliest, even if all
    // outcomes are in sooner.
    if (waiting || now - probe.lastStartMs < kQuietMs) return;
    report(probe);
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    // Static because the last argument of emscripten_set_main_loop makes it leave main by a
    // JavaScript exception, while frame() goes on using the probe through gProbe.
    static Probe probe;
    gProbe = &probe;
    emscripten_set_main_loop(&frame, 0, 1);
    return 0;
}

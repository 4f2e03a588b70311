#include "platform/app/browser/page_hooks.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/platform.h"
#include "platform/app/tree_dump.h"

namespace sluice::platform {

namespace {

// The last frames, enough for several seconds of play.
constexpr std::size_t kKeptFrames = 300;
std::array<double, kKeptFrames> gFrameMs{};
std::size_t gFramesSeen = 0;

// The text handed to the page; valid until the next call.
std::string gReply;

const char* reply(const nlohmann::ordered_json& value) {
    gReply = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return gReply.c_str();
}

}  // namespace

void recordFrameTime(double ms) { gFrameMs[gFramesSeen++ % kKeptFrames] = ms; }

void resetFrameTimes() { gFramesSeen = 0; }

}  // namespace sluice::platform

extern "C" {

// The display tree as the automation's dump step writes it; null before the game runs.
EMSCRIPTEN_KEEPALIVE const char* sluice_page_tree() {
    using namespace sluice::platform;
    if (!hasCurrent() || current().runtime() == nullptr) return nullptr;
    return reply(dumpTree(*current().runtime()));
}

// {"frames": frames seen, "kept": n, "medianMs": ..., "p95Ms": ..., "maxMs": ...} over the kept frames.
EMSCRIPTEN_KEEPALIVE const char* sluice_page_frame_times() {
    using namespace sluice::platform;
    const std::size_t kept = std::min(gFramesSeen, kKeptFrames);
    std::vector<double> times(gFrameMs.begin(), gFrameMs.begin() + static_cast<std::ptrdiff_t>(kept));
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * (times.size() - 1))]; };
    nlohmann::ordered_json j;
    j["frames"] = gFramesSeen;
    j["kept"] = kept;
    j["medianMs"] = at(0.5);
    j["p95Ms"] = at(0.95);
    j["maxMs"] = at(1.0);
    return reply(j);
}

// Forgets the frames seen so far, so the next figures cover only what follows.
EMSCRIPTEN_KEEPALIVE void sluice_page_frame_times_reset() {
    sluice::platform::resetFrameTimes();
}

}  // extern "C"

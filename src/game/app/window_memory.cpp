/*
 * Carries the window's placement from one run to the next through the settings. At start-up the
 * stored value is checked and handed to the window; after that each change replaces gUnsaved and
 * restarts the timer in gSaveTimer. saveNow writes the last placement when that timer fires or the
 * application exits. The settings must be initialised before rememberWindowPlacement reads them.
 */
#include "game/app/window_memory.h"

#include "common/settings/mgr_settings.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {
namespace {

// Far beyond any screen: a value past these is no placement a window had.
constexpr long long kFarthest = 1'000'000;
constexpr long long kSmallest = 50;

std::optional<platform::WindowPlacement> gUnsaved;
uint64_t gSaveTimer = 0;

void saveNow() {
    if (gSaveTimer) {
        if (platform::Runtime* rt = platform::Runtime::current()) rt->cancelTimer(gSaveTimer);
        gSaveTimer = 0;
    }
    if (!gUnsaved) return;
    const Json value = windowPlacementJson(*gUnsaved);
    gUnsaved.reset();
    // An unchanged placement, such as a window dragged away and back, causes no write.
    if (mgr_settings.get(WINDOW_KEY) != value) mgr_settings.set(WINDOW_KEY, value);
}

}  // namespace

std::optional<platform::WindowPlacement> windowPlacementOf(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    // The range is checked on the long long before narrowing, so 5000000000 is refused instead of
    // being cut down to some other int.
    auto number = [&](const char* key, long long low, long long high) -> std::optional<int> {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_number_integer()) return std::nullopt;
        const auto n = it->get<long long>();
        if (n < low || n > high) return std::nullopt;
        return static_cast<int>(n);
    };
    const auto x = number("x", -kFarthest, kFarthest), y = number("y", -kFarthest, kFarthest);
    const auto w = number("width", kSmallest, kFarthest), h = number("height", kSmallest, kFarthest);
    const auto full = value.find("fullscreen");
    // All or nothing: one missing or refused member rejects the whole placement.
    if (!x || !y || !w || !h || full == value.end() || !full->is_boolean()) return std::nullopt;
    return platform::WindowPlacement{*x, *y, *w, *h, full->get<bool>()};
}

Json windowPlacementJson(const platform::WindowPlacement& p) {
    Json value = Json::object();
    value["x"] = p.x;
    value["y"] = p.y;
    value["width"] = p.width;
    value["height"] = p.height;
    value["fullscreen"] = p.fullscreen;
    return value;
}

void rememberWindowPlacement() {
    if (!platform::hasCurrent()) return;
    platform::Platform& platform = platform::current();
    platform::WindowControl* window = platform.window();
    gUnsaved.reset();
    gSaveTimer = 0;
    if (!window) return;
    if (const auto stored = mgr_settings.get(WINDOW_KEY)) {
        if (const auto placement = windowPlacementOf(*stored)) window->restore(*placement);
    }
    // Set after restore, so a change reported during the restore does not reach this handler.
    window->onChange = [](const platform::WindowPlacement& placement) {
        gUnsaved = placement;
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt) return;
        // Each change starts the wait again: changes at 0, 100 and 200 ms give one save at 700 ms.
        if (gSaveTimer) rt->cancelTimer(gSaveTimer);
        gSaveTimer = rt->performWithDelay(WINDOW_SAVE_DELAY_MS, [] {
            // This timer has just fired, so its id is forgotten before saveNow would try to cancel
            // it.
            gSaveTimer = 0;
            saveNow();
        });
    };
    platform.addSystemListener([](platform::SystemEvent event) {
        if (event == platform::SystemEvent::Exit) saveNow();
    });
}

}  // namespace sluice::game

#pragma once
// The engine's command-line flags. Flags the engine does not know are kept, in order, for the
// game to read (with the value that follows them, when that does not start with "--").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device_profile.h"
#include "platform/render/renderer_choice.h"

namespace sluice::platform {

struct AppOptions {
    bool headless = false;
    std::optional<std::filesystem::path> script;
    int screenWidth = 640;    // device pixels of the simulated screen
    int screenHeight = 1136;
    OperatingSystem os = OperatingSystem::Desktop;
    std::string osVersion;     // empty: a default for the system
    std::string store = "none";
    std::optional<uint64_t> seed;
    std::optional<int64_t> clockStart;  // headless wall clock at start, in seconds
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> res;
    // On: frames without work are skipped and only pictures that changed are drawn. Off: every
    // frame is run and drawn. Unset: on in a window; headless, every frame is run and only
    // captures are drawn.
    std::optional<bool> idle;
    // What draws the window; unset: $SLUICE_RENDERER, else auto.
    std::optional<RendererKind> renderer;
    // A file descriptor that gets one byte once the first frame is drawn (start-up benchmarks).
    std::optional<int> readyFd;
    bool help = false;
    std::vector<std::pair<std::string, std::string>> extra;
    // Set by the program, not by flags: the window's title, and the resource name of its icon
    // ("images/icon.png"; none when empty).
    std::string windowTitle = "Sluice";
    std::string windowIcon;

    // Nothing, with a message in error, for a malformed flag value.
    static std::optional<AppOptions> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();

    DeviceProfile deviceProfile() const;
    // The value of a game flag, or nothing when it was not given.
    std::optional<std::string> extraValue(const std::string& flag) const;
};

}  // namespace sluice::platform

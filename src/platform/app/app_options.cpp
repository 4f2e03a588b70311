/*
 * Turns the command line into an AppOptions value and derives from it the device profile that App
 * hands to the platform. Parsing is one left-to-right pass in which a flag's value is taken from
 * the next argument, so a repeated engine flag keeps its last value. The first malformed value
 * ends the pass with a message and no options, which is why half-filled fields never reach a
 * caller. The device profile is worked out after parsing, so the order of the flags that feed it
 * does not matter.
 */
#include "platform/app/app_options.h"

#include <charconv>

namespace sluice::platform {
namespace {

// Succeeds only when the whole string is one number that fits T: "12px" stops at the p and fails,
// as do an empty string, leading spaces and a value out of range. With an unsigned T a minus sign
// fails too.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: "640x1136" gives 640 and 1136, while "640x" leaves an empty height, which
// fails. On failure w may already be overwritten, so the caller must drop both.
bool parseScreen(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

std::string AppOptions::usage() {
    return "Usage: sluice [flags]\n"
           "  --headless            run without a window, on a virtual clock\n"
           "  --script FILE         run the automation steps in FILE\n"
           "  --screen WxH          device screen in pixels (default 640x1136)\n"
           "  --os desktop|ios|android, --os-version V   device profile\n"
           "  --store NAME          target app store (default none)\n"
           "  --seed N              fixed seed for the random generator\n"
           "  --clock SECONDS       headless wall clock at start\n"
           "  --home DIR            documents and caches below DIR\n"
           "  --res DIR             the resource folder (res/) to use\n"
           "  --renderer auto|software|opengl   what draws the window (also $SLUICE_RENDERER)\n"
           "  --idle on|off         sleep through frames without work (default on in a window)\n"
           "  --ready-fd N          write a byte to descriptor N once the first frame is drawn\n";
}

std::optional<AppOptions> AppOptions::parse(int argc, const char* const* argv, std::string& error) {
    AppOptions o;
    // Takes i by reference and moves it onto the value, so the loop's own increment then goes on
    // to the next flag.
    auto need = [&](int& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            error = "missing value for " + flag;
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::optional<std::string> v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad value later in the line still fails.
            o.help = true;
        } else if (a == "--script") {
            if (!(v = need(i, a))) return std::nullopt;
            o.script = *v;
        } else if (a == "--screen") {
            if (!(v = need(i, a))) return std::nullopt;
            if (!parseScreen(*v, o.screenWidth, o.screenHeight)) {
                error = "bad --screen value '" + *v + "' (expected WxH)";
                return std::nullopt;
            }
        } else if (a == "--os") {
            if (!(v = need(i, a))) return std::nullopt;
            if (!DeviceProfile::parseOs(*v, o.os)) {
                error = "bad --os value '" + *v + "' (desktop, ios or android)";
                return std::nullopt;
            }
        } else if (a == "--os-version") {
            if (!(v = need(i, a))) return std::nullopt;
            o.osVersion = *v;
        } else if (a == "--store") {
            if (!(v = need(i, a))) return std::nullopt;
            o.store = *v;
        } else if (a == "--seed") {
            if (!(v = need(i, a))) return std::nullopt;
            uint64_t s = 0;
            if (!parseNumber(*v, s)) {
                error = "bad --seed value '" + *v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--clock") {
            if (!(v = need(i, a))) return std::nullopt;
            int64_t s = 0;
            if (!parseNumber(*v, s)) {
                error = "bad --clock value '" + *v + "'";
                return std::nullopt;
            }
            o.clockStart = s;
        } else if (a == "--home") {
            if (!(v = need(i, a))) return std::nullopt;
            o.home = *v;
        } else if (a == "--res") {
            if (!(v = need(i, a))) return std::nullopt;
            o.res = *v;
        } else if (a == "--renderer") {
            if (!(v = need(i, a))) return std::nullopt;
            // An unknown name is refused here, so an empty renderer later means the flag was
            // absent, and only then does App look at the environment variable.
            o.renderer = rendererKindFromName(*v);
            if (!o.renderer) {
                error = "bad --renderer value '" + *v + "' (auto, software or opengl)";
                return std::nullopt;
            }
        } else if (a == "--idle") {
            if (!(v = need(i, a))) return std::nullopt;
            if (*v != "on" && *v != "off") {
                error = "bad --idle value '" + *v + "' (on or off)";
                return std::nullopt;
            }
            // "off" stores false, which differs from unset: App's headless loop draws after frames
            // that ran whenever this holds a value, on or off.
            o.idle = *v == "on";
        } else if (a == "--ready-fd") {
            if (!(v = need(i, a))) return std::nullopt;
            int fd = -1;
            if (!parseNumber(*v, fd) || fd < 0) {
                error = "bad --ready-fd value '" + *v + "'";
                return std::nullopt;
            }
            o.readyFd = fd;
        } else {
            std::string value;
            // rfind from position 0 tests only the prefix. "--level -3 --fast" gives ("--level",
            // "-3") and ("--fast", "").
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) value = argv[++i];
            o.extra.emplace_back(a, value);
        }
    }
    return o;
}

DeviceProfile AppOptions::deviceProfile() const {
    DeviceProfile d;
    d.os = os;
    d.simulator = os == OperatingSystem::Desktop;
    // A version given by flag wins; otherwise the system decides, so ios alone gives "16.4".
    d.osVersion = !osVersion.empty() ? osVersion : os == OperatingSystem::IOS ? "16.4" : os == OperatingSystem::Android ? "13" : "1.0";
    d.targetStore = store;
    d.screenWidth = screenWidth;
    d.screenHeight = screenHeight;
    d.modelName = os == OperatingSystem::IOS ? "iPhone" : os == OperatingSystem::Android ? "Android" : "Simulator";
    d.detectLanguages();
    return d;
}

// The first match wins when a flag is repeated. A flag given without a value returns an empty
// string, not nothing.
std::optional<std::string> AppOptions::extraValue(const std::string& flag) const {
    for (const auto& [f, v] : extra) {
        if (f == flag) return v;
    }
    return std::nullopt;
}

}  // namespace sluice::platform

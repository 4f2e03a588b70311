#pragma once
// What the game may ask about the device it runs on. The desktop build is the desktop
// simulator; command-line flags pick another profile so every device branch can be reached.

#include <cstddef>
#include <string>

namespace sluice::platform {

enum class OperatingSystem { Desktop, IOS, Android };

struct DeviceProfile {
    OperatingSystem os = OperatingSystem::Desktop;
    std::string osVersion = "1.0";
    bool simulator = true;            // the desktop simulator: on-screen keyboard, simulated social
    std::string localeLanguage;       // e.g. "en", from the locale; empty when unknown
    std::string interfaceLanguage;    // e.g. "en"
    std::string targetStore = "none"; // the app store the build targets ("none" for no store)
    int screenWidth = 640;            // device pixels
    int screenHeight = 1136;
    std::string modelName = "Simulator";

    // "desktop", "ios" or "android".
    std::string osName() const;
    // Parses "desktop", "ios", "android"; false on anything else.
    static bool parseOs(const std::string& text, OperatingSystem& out);
    // Fills the language codes from the process locale (LANG, LC_ALL, LC_MESSAGES).
    void detectLanguages();
};

}  // namespace sluice::platform

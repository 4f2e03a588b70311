/*
 * Converts between an operating system and its text name, and fills a profile's language codes
 * from environment variables.
 */
#include "platform/device/device_profile.h"

#include <cctype>
#include <cstdlib>

namespace sluice::platform {

std::string DeviceProfile::osName() const {
    switch (os) {
        case OperatingSystem::IOS: return "ios";
        case OperatingSystem::Android: return "android";
        case OperatingSystem::Desktop: break;
    }
    return "desktop";
}

// On false, out keeps its old value.
bool DeviceProfile::parseOs(const std::string& text, OperatingSystem& out) {
    if (text == "desktop") out = OperatingSystem::Desktop;
    else if (text == "ios") out = OperatingSystem::IOS;
    else if (text == "android") out = OperatingSystem::Android;
    else return false;
    return true;
}

namespace {
// "de_DE.UTF-8" -> "de"; "C" and "POSIX" carry no language.
std::string languageOf(const char* locale) {
    if (!locale || !*locale) return {};
    std::string s(locale);
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return {};
    std::string code;
    // Stops at the first character that is not a letter, so a LANGUAGE list such as "de:en" gives
    // "de".
    for (char c : s) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}
}  // namespace

void DeviceProfile::detectLanguages() {
    // The first variable that yields a code wins; one that is unset, empty or "C" passes the
    // choice to the next. If none yields a code, localeLanguage keeps its earlier value.
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        std::string code = languageOf(std::getenv(v));
        if (!code.empty()) {
            localeLanguage = code;
            break;
        }
    }
    std::string ui = languageOf(std::getenv("LANGUAGE"));
    interfaceLanguage = ui.empty() ? localeLanguage : ui;
}

}  // namespace sluice::platform

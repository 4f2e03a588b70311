#include "platform/render/font_files.h"

#include <filesystem>
#include <system_error>

namespace sluice::platform {

namespace {

// The page ships a sans and a serif face, regular and bold, in its own system font folder (the
// faces fontconfig picks for these patterns on the desktop). Every other family is drawn sans.
constexpr const char* kFontFolder = "/system/fonts/";

std::string shipped(const char* name) {
    const std::string file = std::string(kFontFolder) + name;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

}  // namespace

const char* const kFontFinderFailure = "the page's fonts are missing";

std::string matchFontFile(const std::string& pattern) {
    const auto colon = pattern.find(':');
    const std::string family = pattern.substr(0, colon);
    const bool bold = colon != std::string::npos && pattern.find("bold", colon) != std::string::npos;
    if (family == "serif") return shipped(bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf");
    return shipped(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::string fallbackFontFile(bool) { return {}; }

void releaseFontFiles() {}

}  // namespace sluice::platform

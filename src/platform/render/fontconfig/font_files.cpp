/*
 * Finds font files on the desktop by asking fontconfig, with a fixed list of common paths for when
 * it has no answer. matchFontFile notes that fontconfig has been used, and releaseFontFiles relies
 * on that note to decide whether there is anything to shut down.
 */
#include "platform/render/font_files.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace sluice::platform {

namespace {

bool gFontconfigUsed = false;

// Where the common free fonts lie on the usual Linux systems; used when fontconfig finds nothing
// at all (no configuration, an empty one, or no cache it can build).
constexpr const char* kKnownRegular[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};
// Same order as the regular list: the first file that exists wins.
constexpr const char* kKnownBold[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
};

}  // namespace

const char* const kFontFinderFailure = "fontconfig finds no fonts";

// Fontconfig picks the nearest font rather than an exact one, so an unknown family normally still
// yields a file. The result is empty when the pattern does not parse or no match carries a file
// path.
std::string matchFontFile(const std::string& pattern) {
    std::string file;
    gFontconfigUsed = true;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return file;
    // Both substitutions must come before the match: the first applies the configuration's rules,
    // such as what "sans-serif" stands for, and the second fills in values still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    if (found) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path) {
            // The path belongs to found, so it is copied before found is destroyed.
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pat);
    return file;
}

// A bold request goes on to the regular files when no bold one exists, so text may lose its weight
// but is still drawn.
std::string fallbackFontFile(bool bold) {
    std::error_code ec;
    if (bold) {
        for (const char* file : kKnownBold) {
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    }
    for (const char* file : kKnownRegular) {
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

void releaseFontFiles() {
    // Hand fontconfig's caches back too, so leak checkers see a clean exit.
    if (gFontconfigUsed) FcFini();
    // Makes a second call do nothing until matchFontFile runs again.
    gFontconfigUsed = false;
}

}  // namespace sluice::platform

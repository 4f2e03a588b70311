/*
 * Turns a font name and pixel size into an open SDL_ttf font, through two caches held by a single
 * shared store. open starts SDL_ttf on first use, asks resolve for a file, and then looks up or
 * opens that file at the wanted size. resolve tries the name as a path, then the font finder, then
 * the fallback files. The store owns the fonts, so the pointers it hands out last until it is
 * destroyed.
 */
#include "platform/render/font_store.h"

#include <algorithm>
#include <filesystem>

#include "base/ascii_text.h"
#include "platform/app/platform.h"
#include "platform/display/text.h"
#include "platform/render/font_files.h"

namespace sluice::platform {
namespace {

// A fontconfig pattern for a font name: the system fonts by role, device font names by their
// character, anything else as a family name with its style words.
std::string patternFor(const std::string& name) {
    const std::string n = asciiLower(name);
    const bool bold = n.find("bold") != std::string::npos;
    if (name.empty() || name == kSystemFont) return "sans-serif";
    if (name == kSystemFontBold) return "sans-serif:bold";
    // Typewriter faces are slab serifs; the nearest common face is a serif.
    if (n.find("typewriter") != std::string::npos || n.find("courier") != std::string::npos) {
        return bold ? "serif:bold" : "serif";
    }
    std::string family = name;
    // Cuts the style words off: "Family-BoldItalic" becomes "Family:bold". In a fontconfig pattern
    // a dash would introduce a point size.
    if (auto dash = family.find('-'); dash != std::string::npos) family = family.substr(0, dash);
    return family + (bold ? ":bold" : "");
}

void reportProblem(const std::string& text) {
    if (hasCurrent()) current().reportProblem(text);
}

}  // namespace

FontStore& FontStore::instance() {
    static FontStore store;
    return store;
}

// The finder is released last, after the fonts and SDL_ttf are done with its files.
FontStore::~FontStore() {
    fonts_.clear();  // before TTF_Quit
    if (ttfReady_) TTF_Quit();
    releaseFontFiles();
}

std::string FontStore::resolve(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    std::string file;
    std::error_code ec;
    // The error_code overload keeps a failed check from throwing; the name then goes to the finder
    // like any other.
    if (name.find('/') != std::string::npos && std::filesystem::is_regular_file(name, ec)) {
        file = name;
    } else {
        file = matchFontFile(patternFor(name));
        if (file.empty()) file = matchFontFile("sans-serif");
        if (file.empty()) {
            file = fallbackFontFile(asciiLower(name).find("bold") != std::string::npos || name == kSystemFontBold);
            reportProblem(file.empty() ? "no font file found for \"" + name + "\": its text is not drawn"
                                       : std::string(kFontFinderFailure) + "; \"" + name + "\" drawn with " + file);
        }
    }
    // An empty result is stored too, so a missing font is searched for and reported once per name.
    files_[name] = file;
    return file;
}

TTF_Font* FontStore::open(const std::string& name, int pixelSize) {
    if (!ttfReady_) {
        if (TTF_Init() != 0) return nullptr;
        ttfReady_ = true;
    }
    pixelSize = std::clamp(pixelSize, 1, 1000);
    const std::string file = resolve(name);
    if (file.empty()) return nullptr;
    // Keyed by file rather than name, so names that resolve to the same file share one open font.
    const auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    FontPtr font(TTF_OpenFont(file.c_str(), pixelSize));
    if (!font) return nullptr;
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace sluice::platform

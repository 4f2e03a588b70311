#pragma once
// Where the engine finds font files: fontconfig and the usual font folders on the desktop
// (render/fontconfig/), the fonts shipped with the page in the browser build (render/browser/).

#include <string>

namespace sluice::platform {

// The file for a fontconfig-style pattern ("sans-serif", "serif:bold", "Family:bold"); empty
// when the device's font finder has no font at all.
std::string matchFontFile(const std::string& pattern);
// A file found without the finder, for when it has none (empty when there is none either).
std::string fallbackFontFile(bool bold);
// What to report when the finder has no font at all.
extern const char* const kFontFinderFailure;
// Hands back what the finder holds; called once, when the fonts are closed.
void releaseFontFiles();

}  // namespace sluice::platform

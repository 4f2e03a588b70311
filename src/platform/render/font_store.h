#pragma once
// Finds font files by name (through the build's font finder) and keeps opened fonts by file and
// pixel size.
// Internal to the engine: includes SDL_ttf.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "platform/core/sdl_handles.h"

namespace sluice::platform {

class FontStore {
public:
    static FontStore& instance();

    // The font for a name at a pixel size; a missing name falls back to a font of the same
    // character (bold, serif, monospace), then to the system font. nullptr only when no font
    // file exists on the system at all.
    TTF_Font* open(const std::string& name, int pixelSize);
    // The file a name resolves to ("" when none).
    std::string resolve(const std::string& name);

    ~FontStore();

private:
    FontStore() = default;
    std::map<std::string, std::string> files_;
    std::map<std::pair<std::string, int>, FontPtr> fonts_;
    bool ttfReady_ = false;
};

}  // namespace sluice::platform

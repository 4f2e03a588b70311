/*
 * Keeps loaded fonts by name for the whole process and makes texts from them, without any locking
 * of its own.
 */
#include "platform/bmfont/bitmap_fonts.h"

#include "platform/bmfont/bitmap_font.h"
#include "platform/bmfont/bitmap_text.h"

namespace sluice::platform {

BitmapFonts& BitmapFonts::instance() {
    static BitmapFonts fonts;
    return fonts;
}

bool BitmapFonts::registerFont(const std::string& name, const std::string& fntPath) {
    // The name alone decides: a second call with another path keeps the first font and does not
    // read the new file.
    if (fonts_.count(name)) return true;
    std::string error;
    auto font = BitmapFont::load(fntPath, error);
    if (!font) {
        // Stays until the next failure, as a success does not clear it.
        lastError_ = "bitmap font \"" + name + "\": " + error;
        return false;
    }
    fonts_.emplace(name, std::move(font));
    return true;
}

std::shared_ptr<const BitmapFont> BitmapFonts::find(const std::string& name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

BitmapText* BitmapFonts::newText(Group& parent, const std::string& name, const std::string& text) const {
    return newBitmapText(parent, find(name), text);
}

}  // namespace sluice::platform

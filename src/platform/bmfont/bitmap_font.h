#pragma once
// A bitmap font: glyph boxes on page pictures, kerning pairs and a line height, all in pixels
// that are drawn as content units. Lays out text for BitmapText.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bmfont/bitmap_font_format.h"
#include "platform/display/text.h"

namespace sluice::platform {

class Texture;

// One glyph of laid-out text: its box's top-left corner in the text's box (origin top-left).
struct PlacedGlyph {
    const BitmapGlyph* glyph = nullptr;
    double x = 0, y = 0;
};

struct BitmapTextLayout {
    std::vector<PlacedGlyph> glyphs;
    double width = 0, height = 0;
    size_t lineCount = 1;
};

class BitmapFont {
public:
    // The font of a BMFont text file, its pages loaded from the file's folder; nullptr with a
    // message in error when the file or a page cannot be used.
    static std::shared_ptr<BitmapFont> load(const std::string& fntPath, std::string& error);
    // A font from a description and one texture per page; nullptr with a message in error
    // when a page is missing or a glyph lies outside its page's picture.
    static std::shared_ptr<BitmapFont> create(const BitmapFontDescription& description,
                                              std::vector<std::shared_ptr<Texture>> pages,
                                              std::string& error);

    const std::string& face() const { return face_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    // nullptr when the font has no glyph for the character.
    const BitmapGlyph* glyph(char32_t code) const;
    // The pen adjustment between two neighbouring characters; 0 for pairs without one.
    int kerning(char32_t first, char32_t second) const;
    size_t pageCount() const { return pages_.size(); }
    Texture* page(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }

    // Places the glyphs of UTF-8 text: lines split at "\n", each lineHeight below the last
    // and aligned within the widest. Characters without a glyph are drawn as '?' when the
    // font has one, else left out.
    BitmapTextLayout layout(std::string_view text, TextAlign align = TextAlign::Left) const;

private:
    BitmapFont() = default;
    static uint64_t pairKey(char32_t first, char32_t second) {
        return (static_cast<uint64_t>(first) << 32) | second;
    }

    std::string face_;
    int lineHeight_ = 0, base_ = 0;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
    std::vector<std::shared_ptr<Texture>> pages_;
};

}  // namespace sluice::platform

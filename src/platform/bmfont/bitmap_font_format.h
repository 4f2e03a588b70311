#pragma once
// The BMFont text format: a line per record, "tag key=value key="quoted value" ...".
// Only what drawing needs is kept; unknown tags and keys are skipped so files from newer
// tools still load.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sluice::platform {

struct BitmapGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the glyph's box on its page
    int xoffset = 0, yoffset = 0;             // where the box goes relative to the pen and line top
    int xadvance = 0;                         // how far the pen moves on
    int page = 0;
};

struct BitmapKerning {
    char32_t first = 0, second = 0;
    int amount = 0;
};

struct BitmapFontDescription {
    std::string face;
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::vector<std::string> pageFiles;  // by page id
    std::vector<BitmapGlyph> glyphs;
    std::vector<BitmapKerning> kernings;
};

// Limits beyond which a file is taken as damaged rather than as a font.
inline constexpr int kMaxBitmapFontPages = 64;
inline constexpr int kMaxBitmapFontGlyphs = 65536;
inline constexpr int kMaxBitmapFontKernings = 262144;
inline constexpr int kMaxBitmapFontPageSide = 16384;

// The font described by source; nothing, with a message naming the line in error, when the
// text is malformed or describes an impossible font.
std::optional<BitmapFontDescription> parseBitmapFont(std::string_view source, std::string& error);

// True when a page file name stays inside the font's folder: relative, without ".." parts,
// drive letters or control characters.
bool isContainedPagePath(std::string_view file);

}  // namespace sluice::platform

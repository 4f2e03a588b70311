/*
 * Builds a drawable font from a descriptor and its page pictures, and places text with it. load
 * reads and parses the descriptor, opens its pages and hands both to create, which checks the
 * glyph boxes against the real pictures before filling the lookup tables. layout walks the text
 * once with a pen, then shifts whole lines for alignment. Its result points at glyphs held by the
 * font, so it may be used only while that font is alive. A font that cannot be built comes back as
 * nullptr with a message.
 */
#include "platform/bmfont/bitmap_font.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/utf8.h"
#include "platform/render/texture.h"

namespace sluice::platform {
namespace {

// Far above any real descriptor; a bigger file is not a font and is not read into memory.
constexpr std::uintmax_t kMaxDescriptorBytes = 8u << 20;

// The messages have no subject, since load puts the path in front of them. An empty file counts as
// success and leaves out as it was.
bool readFile(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot be read";
        return false;
    }
    if (size > kMaxDescriptorBytes) {
        error = "is too large for a font descriptor (" + std::to_string(size) + " bytes)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    if (!in || !(buf << in.rdbuf())) {
        // An empty file makes the stream fail too; let the parser say what is missing.
        if (in && size == 0) return true;
        error = "cannot be read";
        return false;
    }
    out = buf.str();
    return true;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& fntPath, std::string& error) {
    std::string source, why;
    if (!readFile(fntPath, source, why)) {
        error = fntPath + ": " + why;
        return nullptr;
    }
    auto description = parseBitmapFont(source, why);
    if (!description) {
        error = fntPath + ": " + why;
        return nullptr;
    }
    // Page names are relative to the descriptor, not to the working directory: page "a_0.png" of
    // "fonts/a.fnt" is opened as "fonts/a_0.png".
    const std::filesystem::path folder = std::filesystem::path(fntPath).parent_path();
    std::vector<std::shared_ptr<Texture>> pages;
    for (size_t i = 0; i < description->pageFiles.size(); ++i) {
        const std::string file = (folder / description->pageFiles[i]).string();
        auto texture = Texture::load(file);
        if (!texture) {
            error = fntPath + ": page " + std::to_string(i) + " \"" + description->pageFiles[i] +
                    "\" cannot be loaded: " + IMG_GetError();
            return nullptr;
        }
        pages.push_back(std::move(texture));
    }
    auto font = create(*description, std::move(pages), why);
    if (!font) error = fntPath + ": " + why;
    return font;
}

// The page list is checked before the glyphs because the glyph loop dereferences its entries. A
// failure at any point drops the half-filled font, so no caller sees one.
std::shared_ptr<BitmapFont> BitmapFont::create(const BitmapFontDescription& description,
                                               std::vector<std::shared_ptr<Texture>> pages,
                                               std::string& error) {
    if (pages.size() != description.pageFiles.size() || pages.empty()) {
        error = "has " + std::to_string(description.pageFiles.size()) + " pages but " +
                std::to_string(pages.size()) + " pictures were given";
        return nullptr;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i]) {
            error = "page " + std::to_string(i) + " has no picture";
            return nullptr;
        }
    }
    std::shared_ptr<BitmapFont> font(new BitmapFont());
    for (const BitmapGlyph& g : description.glyphs) {
        // The picture may be smaller than the descriptor claims; never sample past its edge.
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size()) {
            error = "character " + std::to_string(g.id) + " is on a page the font does not have";
            return nullptr;
        }
        const Texture& page = *pages[static_cast<size_t>(g.page)];
        // With a picture 256 wide, a glyph at x 246 and width 10 ends at 256 and passes; at x 247
        // it ends at 257 and the whole font is refused.
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width > page.width() ||
            g.y + g.height > page.height()) {
            error = "character " + std::to_string(g.id) + " lies outside its page picture of " +
                    std::to_string(page.width()) + " by " + std::to_string(page.height());
            return nullptr;
        }
        font->glyphs_[g.id] = g;
    }
    // The key keeps the order of the pair, so "AV" and "VA" are separate entries. A pair listed
    // twice keeps its last amount.
    for (const BitmapKerning& k : description.kernings) font->kernings_[pairKey(k.first, k.second)] = k.amount;
    font->face_ = description.face;
    font->lineHeight_ = description.lineHeight;
    font->base_ = description.base;
    font->pages_ = std::move(pages);
    return font;
}

const BitmapGlyph* BitmapFont::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

BitmapTextLayout BitmapFont::layout(std::string_view text, TextAlign align) const {
    BitmapTextLayout out;
    const BitmapGlyph* fallback = glyph(U'?');
    std::vector<double> lineWidths;
    std::vector<size_t> lineStarts{0};  // index of each line's first glyph in out.glyphs
    double pen = 0, lineRight = 0;
    const BitmapGlyph* previous = nullptr;
    auto endLine = [&] {
        // The width is the farther of pen and drawn edge. A glyph with xoffset 1, width 10 and
        // xadvance 8 leaves the pen at 8 but its edge at 11, so the line is 11 wide; a following
        // space that advances 5 moves the pen to 13, and 13 wins.
        lineWidths.push_back(std::max(pen, lineRight));
        pen = lineRight = 0;
        previous = nullptr;
    };
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeUtf8(text, pos);
        pos += c.length;
        if (c.valid && c.code == U'\n') {
            endLine();
            lineStarts.push_back(out.glyphs.size());
            continue;
        }
        if (c.valid && c.code == U'\r') continue;
        const BitmapGlyph* g = c.valid ? glyph(c.code) : nullptr;
        if (!g) g = fallback;
        if (!g) continue;
        // Kerning goes by the glyphs' own ids, so a character replaced by the fallback kerns as
        // '?'.
        if (previous) pen += kerning(previous->id, g->id);
        const double top = static_cast<double>(lineStarts.size() - 1) * lineHeight_ + g->yoffset;
        // Glyphs without a box, such as a typical space, are not placed but still move the pen and
        // take part in kerning.
        if (g->width > 0 && g->height > 0) {
            out.glyphs.push_back({g, pen + g->xoffset, top});
            lineRight = std::max(lineRight, pen + g->xoffset + g->width);
        }
        pen += g->xadvance;
        previous = g;
    }
    // No newline closes the last line, so it is closed here. Empty text therefore has one line of
    // width 0, and max_element below has at least one entry to read.
    endLine();
    out.lineCount = lineWidths.size();
    out.width = std::max(0.0, *std::max_element(lineWidths.begin(), lineWidths.end()));
    out.height = static_cast<double>(out.lineCount) * lineHeight_;
    if (align != TextAlign::Left) {
        for (size_t line = 0; line < out.lineCount; ++line) {
            const double slack = out.width - lineWidths[line];
            const double shift = align == TextAlign::Center ? slack / 2 : slack;
            const size_t end = line + 1 < out.lineCount ? lineStarts[line + 1] : out.glyphs.size();
            for (size_t i = lineStarts[line]; i < end; ++i) out.glyphs[i].x += shift;
        }
    }
    return out;
}

}  // namespace sluice::platform

#include "platform/display/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/sdl_handles.h"
#include "platform/core/utf8.h"
#include "platform/render/font_store.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

namespace sluice::platform {
namespace {

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap; a word wider than the line is broken between characters.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, double maxWidth) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        bool lineStarted = false;  // a line may start with blanks, so "empty" is not "unstarted"
        size_t pos = 0;
        while (pos <= para.size()) {
            size_t sp = para.find(' ', pos);
            if (sp == std::string::npos) sp = para.size();
            std::string word = para.substr(pos, sp - pos);
            const std::string candidate = lineStarted ? line + " " + word : word;
            if (textWidth(font, candidate) <= maxWidth || (!lineStarted && word.empty())) {
                line = candidate;
                lineStarted = true;
            } else {
                if (lineStarted) out.push_back(line);
                line.clear();
                // Break an over-long word into pieces that fit.
                while (textWidth(font, word) > maxWidth && word.size() > 1) {
                    size_t cut = 0;
                    while (cut < word.size()) {
                        const size_t next = cut + decodeUtf8(word, cut).length;
                        if (textWidth(font, word.substr(0, next)) > maxWidth && cut > 0) break;
                        cut = next;
                    }
                    out.push_back(word.substr(0, cut));
                    word = word.substr(cut);
                }
                line = word;
                lineStarted = true;
            }
            pos = sp + 1;
        }
        out.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace

Text::Text(TextOptions options) : options_(std::move(options)) { layout(); }
Text::~Text() = default;

void Text::setText(const std::string& text) {
    if (text == options_.text) return;
    options_.text = text;
    layout();
}

void Text::setFont(const std::string& font, double size) {
    options_.font = font;
    options_.fontSize = size;
    layout();
}

void Text::setAlign(TextAlign align) {
    options_.align = align;
    raster_.reset();
}

void Text::layout() {
    raster_.reset();
    lines_.clear();
    TTF_Font* font = FontStore::instance().open(options_.font, static_cast<int>(std::lround(options_.fontSize)));
    hasFont_ = font != nullptr;
    if (!font) {
        measuredWidth_ = measuredHeight_ = 0;
        return;
    }
    // Measured and drawn as this engine reads it: SDL_ttf's own reader differs on broken bytes.
    const std::string text = utf8Repaired(options_.text);
    if (options_.width > 0) {
        lines_ = wrapLines(font, text, options_.width);
        measuredWidth_ = options_.width;
    } else {
        // A single line: line breaks are shown as blanks.
        std::string one = text;
        std::replace(one.begin(), one.end(), '\n', ' ');
        lines_ = {one};
        measuredWidth_ = textWidth(font, one);
    }
    measuredHeight_ = static_cast<double>(TTF_FontLineSkip(font)) * static_cast<double>(lines_.size());
}

Bounds Text::localBounds() const {
    return Bounds::of(-measuredWidth_ / 2, -measuredHeight_ / 2, measuredWidth_, measuredHeight_);
}

void Text::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    if (!hasFont_ || measuredWidth_ <= 0 || measuredHeight_ <= 0) return;
    const double scale = std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
    if (scale <= 0) return;
    // Re-rasterise only when the drawn size outgrows the raster or falls well below it, so a
    // zoom animation does not rebuild the picture every frame.
    if (!raster_ || scale > rasterScale_ * 1.01 || scale < rasterScale_ * 0.5) {
        const double s = std::min(scale, 8.0);
        TTF_Font* font = FontStore::instance().open(options_.font, static_cast<int>(std::lround(options_.fontSize * s)));
        if (!font) return;
        const int w = std::max(1, static_cast<int>(std::ceil(measuredWidth_ * s)));
        const int lineSkip = TTF_FontLineSkip(font);
        const int h = std::max(1, lineSkip * static_cast<int>(lines_.size()));
        SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!canvas) return;
        SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
        int y = 0;
        for (const auto& line : lines_) {
            if (!line.empty()) {
                const SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
                if (glyphs) {
                    int x = 0;
                    if (options_.align == TextAlign::Center) x = (w - glyphs->w) / 2;
                    else if (options_.align == TextAlign::Right) x = w - glyphs->w;
                    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
                    SDL_Rect dst{x, y, glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs.get(), nullptr, canvas.get(), &dst);
                }
            }
            y += lineSkip;
        }
        raster_ = Texture::adopt(std::move(canvas));
        rasterScale_ = s;
    }
    if (!raster_) return;
    ctx.drawTexture(*raster_, 0, 0, raster_->width(), raster_->height(), localBounds(), world, color, alpha, blendMode);
}

}  // namespace sluice::platform

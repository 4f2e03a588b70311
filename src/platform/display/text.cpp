#include "platform/display/text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/sdl_handles.h"
#include "platform/core/utf8.h"
#include "platform/render/font_store.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

namespace sluice::platform {
namespace {

// Up to this length a candidate line is measured whole; longer ones are searched, so that a
// long word costs about one line's measuring per line it fills.
constexpr size_t MEASURE_WHOLE_BYTES = 256;

int textWidth(TTF_Font* font, std::string_view s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h) != 0) return 0;
    return w;
}

// The bytes at the start of text, in whole characters and at least one, that fit in maxWidth.
// The prefixes measured grow to twice what fits and are then halved down, so the cost follows
// the length of one line, not of the whole text.
size_t fittingBytes(TTF_Font* font, std::string_view text, double maxWidth) {
    if (text.empty()) return 0;
    std::vector<size_t> ends;  // ends[k]: where character k + 1 ends, as far as walked
    auto endOf = [&](size_t chars) {
        while (ends.size() < chars) {
            const size_t from = ends.empty() ? 0 : ends.back();
            if (from >= text.size()) return text.size();
            ends.push_back(from + decodeUtf8(text, from).length);
        }
        return ends[chars - 1];
    };
    auto fits = [&](size_t chars) { return textWidth(font, text.substr(0, endOf(chars))) <= maxWidth; };
    size_t good = 1, bad = 0;  // characters known to fit (one always goes), and known not to
    for (size_t probe = 1;; probe *= 2) {
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe;
        if (endOf(probe) == text.size()) return text.size();
    }
    while (bad - good > 1) {
        const size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return endOf(good);
}

bool fitsWhole(TTF_Font* font, std::string_view text, double maxWidth) {
    if (text.size() <= MEASURE_WHOLE_BYTES) return textWidth(font, text) <= maxWidth;
    return fittingBytes(font, text, maxWidth) == text.size();
}

// Greedy word wrap into at most maxLines lines (0: any number); a word wider than the line is
// broken between characters. Text that does not fit ends the last line in an ellipsis.
class Wrapper {
public:
    Wrapper(TTF_Font* font, double maxWidth, size_t maxLines) : font_(font), maxWidth_(maxWidth), maxLines_(maxLines) {}

    std::vector<std::string> wrap(std::string_view text) {
        size_t start = 0;
        while (true) {
            const size_t nl = text.find('\n', start);
            const bool last = nl == std::string_view::npos;
            if (!paragraph(text.substr(start, last ? std::string_view::npos : nl - start)) || last) break;
            start = nl + 1;
        }
        if (cut_) endInEllipsis();
        return std::move(out_);
    }

private:
    // False once the lines are used up.
    bool push(std::string line) {
        if (maxLines_ > 0 && out_.size() >= maxLines_) {
            cut_ = true;
            return false;
        }
        out_.push_back(std::move(line));
        return true;
    }

    bool paragraph(std::string_view para) {
        std::string line;
        bool lineStarted = false;  // a line may start with blanks, so "empty" is not "unstarted"
        for (size_t pos = 0; pos <= para.size();) {
            size_t sp = para.find(' ', pos);
            if (sp == std::string_view::npos) sp = para.size();
            const std::string_view word = para.substr(pos, sp - pos);
            pos = sp + 1;
            std::string candidate = lineStarted ? line + " " : std::string();
            candidate += word;
            if (fitsWhole(font_, candidate, maxWidth_) || (!lineStarted && word.empty())) {
                line = std::move(candidate);
                lineStarted = true;
                continue;
            }
            if (lineStarted && !push(std::move(line))) return false;
            line.clear();
            lineStarted = true;
            // An over-long word goes in pieces that fit; its last piece starts the next line.
            for (size_t at = 0; at < word.size();) {
                const std::string_view rest = word.substr(at);
                const size_t taken = fittingBytes(font_, rest, maxWidth_);
                if (taken == rest.size()) {
                    line = rest;
                    break;
                }
                if (!push(std::string(rest.substr(0, taken)))) return false;
                at += taken;
            }
        }
        return push(std::move(line));
    }

    void endInEllipsis() {
        if (out_.empty()) return;
        const std::string_view mark = TTF_GlyphIsProvided32(font_, 0x2026) ? ELLIPSIS : std::string_view("...");
        std::string& last = out_.back();
        const double room = maxWidth_ - textWidth(font_, mark);
        last.resize(room > 0 ? fittingBytes(font_, last, room) : 0);
        while (!last.empty() && last.back() == ' ') last.pop_back();
        last += mark;
    }

    TTF_Font* font_;
    double maxWidth_;
    size_t maxLines_;
    std::vector<std::string> out_;
    bool cut_ = false;
};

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
        lines_ = Wrapper(font, options_.width, options_.maxLines).wrap(text);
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

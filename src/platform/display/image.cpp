/*
 * Builds checked frame lists from JSON options, joins them to a loaded texture as a sheet, and
 * draws a whole texture or one frame of it. Data runs from parseFrames through create into a
 * sheet, which an image shares and asks for its frame again at draw time. An image keeps two
 * sizes, the natural one of the picture and the display one that setters may change, and drawing
 * scales by their ratio.
 */
#include "platform/display/image.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/display/group.h"
#include "platform/display/image_sheet.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

namespace sluice::platform {

std::optional<std::vector<SheetFrame>> ImageSheet::parseFrames(const nlohmann::ordered_json& options) {
    if (!options.is_object()) return std::nullopt;
    auto it = options.find("frames");
    if (it == options.end() || !it->is_array()) return std::nullopt;
    std::vector<SheetFrame> frames;
    // Writes out only on success, so a missing or rejected field keeps the value it had. The
    // conversion drops the fraction: 12.7 becomes 12.
    auto num = [](const nlohmann::ordered_json& o, const char* key, int& out) {
        auto f = o.find(key);
        // Pictures are never near this size; the bound keeps the conversion defined.
        if (f == o.end() || !f->is_number() || std::abs(f->get<double>()) > 1e6) return false;
        out = static_cast<int>(f->get<double>());
        return true;
    };
    for (const auto& f : *it) {
        SheetFrame fr;
        // One bad frame rejects the whole list; leaving it out would shift the number of each
        // frame after it.
        if (!f.is_object() || !num(f, "x", fr.x) || !num(f, "y", fr.y) || !num(f, "width", fr.width) ||
            !num(f, "height", fr.height) || fr.width <= 0 || fr.height <= 0 || fr.x < 0 || fr.y < 0) {
            return std::nullopt;
        }
        // Trimming needs both source sizes; with just one, the frame counts as untrimmed and its
        // own width and height apply. The offsets are optional and stay 0 when absent.
        if (num(f, "sourceWidth", fr.sourceWidth) && num(f, "sourceHeight", fr.sourceHeight)) {
            fr.trimmed = true;
            num(f, "sourceX", fr.sourceX);
            num(f, "sourceY", fr.sourceY);
        }
        frames.push_back(fr);
    }
    return frames;
}

std::shared_ptr<ImageSheet> ImageSheet::create(const std::string& imagePath, std::vector<SheetFrame> frames) {
    auto texture = Texture::load(imagePath);
    if (!texture || frames.empty()) return nullptr;
    // A frame reaching outside the picture would sample garbage: refuse the sheet.
    for (const auto& f : frames) {
        if (f.x + f.width > texture->width() || f.y + f.height > texture->height()) return nullptr;
    }
    auto sheet = std::make_shared<ImageSheet>();
    sheet->texture_ = std::move(texture);
    sheet->frames_ = std::move(frames);
    return sheet;
}

std::shared_ptr<ImageSheet> ImageSheet::fromOptions(const std::string& imagePath, const nlohmann::ordered_json& options) {
    auto frames = parseFrames(options);
    if (!frames) return nullptr;
    return create(imagePath, std::move(*frames));
}

const SheetFrame* ImageSheet::frame(size_t index) const {
    // Zero is refused before the subtraction below, which would wrap round in an unsigned index.
    if (index < 1 || index > frames_.size()) return nullptr;
    return &frames_[index - 1];
}

Image::Image(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    if (texture_) {
        naturalWidth_ = width_ = texture_->width();
        naturalHeight_ = height_ = texture_->height();
    }
}

Image::Image(std::shared_ptr<ImageSheet> sheet, size_t frameIndex) : sheet_(std::move(sheet)) {
    if (sheet_) texture_ = sheet_->texture();
    // With no sheet or an unknown frame this changes nothing, so the sizes stay 0 and draw returns
    // early.
    showFrame(frameIndex);
}

void Image::showFrame(size_t frameIndex) {
    if (!sheet_ || !sheet_->frame(frameIndex)) return;
    frameIndex_ = frameIndex;
    const SheetFrame* f = sheet_->frame(frameIndex);
    // Both sizes are reset, so a width or height set earlier is lost, even when the same frame is
    // shown again.
    naturalWidth_ = width_ = f->fullWidth();
    naturalHeight_ = height_ = f->fullHeight();
}

Bounds Image::localBounds() const { return Bounds::of(-width_ / 2, -height_ / 2, width_, height_); }

void Image::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    if (!texture_ || naturalWidth_ <= 0 || naturalHeight_ <= 0) return;
    const double kx = width_ / naturalWidth_, ky = height_ / naturalHeight_;
    const Bounds full = localBounds();
    // Example: a full frame 100 wide shown at 50 gives kx 0.5. A stored part 60 wide at sourceX 20
    // then starts at -25 + 10 = -15 and is 30 wide.
    if (const SheetFrame* f = sheet_ ? sheet_->frame(frameIndex_) : nullptr) {
        // Only the stored part of a trimmed frame is drawn, where it lies in the full frame.
        const Bounds part = f->trimmed
            ? Bounds::of(full.xMin + f->sourceX * kx, full.yMin + f->sourceY * ky, f->width * kx, f->height * ky)
            : full;
        ctx.drawTexture(*texture_, f->x, f->y, f->width, f->height, part, world, color, alpha, blendMode);
    } else {
        ctx.drawTexture(*texture_, 0, 0, texture_->width(), texture_->height(), full, world, color, alpha, blendMode);
    }
}

Image* newImage(Group& parent, const std::string& path) {
    auto texture = Texture::load(path);
    if (!texture) return nullptr;
    Image* img = parent.add<Image>(std::move(texture));
    img->source = path;
    return img;
}

Image* newImage(Group& parent, const std::shared_ptr<ImageSheet>& sheet, size_t frameIndex) {
    if (!sheet || !sheet->frame(frameIndex)) return nullptr;
    return parent.add<Image>(sheet, frameIndex);
}

}  // namespace sluice::platform

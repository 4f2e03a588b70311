#pragma once
// A picture at its natural size, centred on its origin: a whole texture or one sheet frame.

#include <memory>
#include <string>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Texture;
class ImageSheet;
struct SheetFrame;

class Image : public DisplayObject {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    // frameIndex is 1-based and must exist in the sheet.
    Image(std::shared_ptr<ImageSheet> sheet, size_t frameIndex);

    const char* typeName() const override { return "image"; }
    Bounds localBounds() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;

    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override { width_ = w; }
    void setHeight(double h) override { height_ = h; }
    // The size of the picture itself, before any resize.
    double naturalWidth() const { return naturalWidth_; }
    double naturalHeight() const { return naturalHeight_; }

    const std::shared_ptr<ImageSheet>& sheet() const { return sheet_; }
    size_t frameIndex() const { return frameIndex_; }
    std::string source;  // where the picture came from, for dumps

protected:
    // Shows another frame of the same sheet (sprites); the display size follows the frame.
    void showFrame(size_t frameIndex);

private:
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<ImageSheet> sheet_;
    size_t frameIndex_ = 0;
    double width_ = 0, height_ = 0;
    double naturalWidth_ = 0, naturalHeight_ = 0;
};

// A new image of the file inside parent; nullptr (and nothing added) when it does not load.
class Group;
Image* newImage(Group& parent, const std::string& path);
Image* newImage(Group& parent, const std::shared_ptr<ImageSheet>& sheet, size_t frameIndex);

}  // namespace sluice::platform

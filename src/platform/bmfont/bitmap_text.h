#pragma once
// Text drawn with a bitmap font, centred on its origin like Text.

#include <memory>
#include <string>

#include "platform/bmfont/bitmap_font.h"
#include "platform/display/display_object.h"

namespace sluice::platform {

class Group;

class BitmapText : public DisplayObject {
public:
    BitmapText(std::shared_ptr<const BitmapFont> font, std::string text, TextAlign align = TextAlign::Left);

    const char* typeName() const override { return "bitmaptext"; }
    Bounds localBounds() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;
    std::optional<std::string> displayText() const override { return text_; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    TextAlign align() const { return align_; }
    // How the lines of a multi-line text line up with each other.
    void setAlign(TextAlign align);
    // nullptr only for a text made without a font, which shows nothing.
    const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    const BitmapTextLayout& layout() const { return layout_; }

private:
    void relayout();

    std::shared_ptr<const BitmapFont> font_;
    std::string text_;
    TextAlign align_;
    BitmapTextLayout layout_;
};

// A new bitmap text inside parent; nullptr (and nothing added) without a font.
BitmapText* newBitmapText(Group& parent, std::shared_ptr<const BitmapFont> font, const std::string& text);

}  // namespace sluice::platform

/*
 * Shows a string in a bitmap font by keeping a finished layout and drawing one page cut-out per
 * placed glyph. The layout is rebuilt when text or alignment changes, so drawing and bounds only
 * read it.
 */
#include "platform/bmfont/bitmap_text.h"

#include "platform/display/group.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

namespace sluice::platform {

BitmapText::BitmapText(std::shared_ptr<const BitmapFont> font, std::string text, TextAlign align)
    : font_(std::move(font)), text_(std::move(text)), align_(align) {
    relayout();
}

// Must follow every change to text_ or align_. The layout points into the font, which font_ keeps
// alive.
void BitmapText::relayout() { layout_ = font_ ? font_->layout(text_, align_) : BitmapTextLayout{}; }

void BitmapText::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void BitmapText::setAlign(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    relayout();
}

Bounds BitmapText::localBounds() const {
    // Layout positions start at the top left, so half the size is taken off: 100 by 40 spans -50
    // to 50 and -20 to 20. draw uses the same offset.
    return Bounds::of(-layout_.width / 2, -layout_.height / 2, layout_.width, layout_.height);
}

void BitmapText::draw(RenderContext& ctx, const Affine& world, double alpha) const {
    if (!font_) return;
    const double left = -layout_.width / 2, top = -layout_.height / 2;
    for (const PlacedGlyph& placed : layout_.glyphs) {
        const BitmapGlyph& g = *placed.glyph;
        Texture* page = font_->page(static_cast<size_t>(g.page));
        if (!page) continue;
        ctx.drawTexture(*page, g.x, g.y, g.width, g.height,
                        Bounds::of(left + placed.x, top + placed.y, g.width, g.height), world, color, alpha,
                        blendMode);
    }
}

BitmapText* newBitmapText(Group& parent, std::shared_ptr<const BitmapFont> font, const std::string& text) {
    // Tested before add, so that parent is left untouched.
    if (!font) return nullptr;
    return parent.add<BitmapText>(std::move(font), text);
}

}  // namespace sluice::platform

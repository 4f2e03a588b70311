#pragma once
// Text in a font at a size: one line, or a block wrapped at a width with its lines aligned.
// Measured in content units; rasterised at the device's scale when drawn so it stays crisp.

#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Texture;

inline constexpr const char* kSystemFont = "native.systemFont";
inline constexpr const char* kSystemFontBold = "native.systemFontBold";

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    std::string font = kSystemFont;
    double fontSize = 20;
    double width = 0;  // 0: a single line; above 0: wrapped at this width
    TextAlign align = TextAlign::Left;
    // Wrapped text only: at most this many lines (0: any number); text that does not fit ends
    // the last line in an ellipsis.
    size_t maxLines = 0;
};

class Text : public DisplayObject {
public:
    explicit Text(TextOptions options);
    ~Text() override;

    const char* typeName() const override { return "text"; }
    Bounds localBounds() const override;
    void draw(RenderContext& ctx, const Affine& world, double alpha) const override;
    std::optional<std::string> displayText() const override { return options_.text; }

    const std::string& text() const { return options_.text; }
    void setText(const std::string& text);
    const TextOptions& options() const { return options_; }
    void setFont(const std::string& font, double size);
    void setAlign(TextAlign align);
    // The lines as laid out (one entry for a single line), in time linear in the text's length.
    const std::vector<std::string>& lines() const { return lines_; }
    // False when no font could be found (the text then has no size and draws nothing).
    bool hasFont() const { return hasFont_; }

private:
    void layout();

    TextOptions options_;
    std::vector<std::string> lines_;
    double measuredWidth_ = 0, measuredHeight_ = 0;
    bool hasFont_ = false;
    // Raster cache: rebuilt when the text changes or the drawn scale outgrows it.
    mutable std::shared_ptr<Texture> raster_;
    mutable double rasterScale_ = 0;
};

}  // namespace sluice::platform

// Builders of texts: labels, bitmap-font labels and text fields.

#include <cstdlib>

#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/tui/tui_build.h"
#include "common/widgets/ui_text.h"
#include "platform/bmfont/bitmap_fonts.h"
#include "platform/bmfont/bitmap_text.h"

namespace sluice::tui {
namespace {

// The first two numbers of boxsize, in content units; 0 by 0 without one.
bool textBox(NodeSpec& spec, double& w, double& h) {
    // Without a boxsize w and h are left untouched, so the caller's starting values hold.
    if (!spec.common.hasBoxsize) return true;
    // readCommon has filled the size from boxsize when hasBoxsize is set, so it is read without a
    // test. The mode is not looked at here.
    const LayoutSize size = *spec.common.size;
    if (size.w < 0 || size.h < 0 || size.w > kMaxLayoutBoxSide || size.h > kMaxLayoutBoxSide) {
        return spec.fields.fail("field \"boxsize\" must not be negative or too large");
    }
    w = size.w;
    h = size.h;
    return true;
}

// A number, or a text that holds one; nothing otherwise.
std::optional<double> numberOrNumericText(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The number must reach the end of the text: "1.5" is accepted, "1x" and an empty text are
    // not.
    if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
    return d;
}

}  // namespace

// Reads and checks the fields before making the label, so a malformed one leaves nothing in the
// parent.
platform::DisplayObject* buildLabel(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    NodeFields& f = spec.fields;
    LabelOptions options;
    if (!f.textOrNumber("text", options.text) || !textBox(spec, options.width, options.height) ||
        !f.color("color", options.color) || !f.text("font", options.font) || !f.boolean("wrap", options.wrap)) {
        return nullptr;
    }
    // A size that is not a number falls back to the default, as the label itself does.
    if (const Json* size = f.get("fontsize"); size && size->is_number() && size->get<double>() > 0) {
        options.fontSize = size->get<double>();
    }
    if (const Json* h = f.get("halign")) options.halign = labelHAlignFrom(*h);
    if (const Json* v = f.get("valign")) options.valign = labelVAlignFrom(*v);

    Label* label = ui_label.newLabel(options, &into);
    if (!label) return nullptr;
    LayoutInfo& info = attachLayoutInfo(*label);
    info.tui_type = "label";
    // The box comes from boxsize, and is recorded before assembletObj so that the layout can use
    // it.
    info.tui_content_width = options.width;
    info.tui_content_height = options.height;
    assembletObj(*label, spec, ctx);
    // Runs after assembletObj, which sets the id and parent; a translation found for them replaces
    // the document's text.
    localise(*label);
    return label;
}

// Makes a label from a bitmap font, which has to be registered before any text can use it.
platform::DisplayObject* buildLabelBmf(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    NodeFields& f = spec.fields;
    std::string font, text;
    if (!f.require("font") || !f.text("font", font) || !f.textOrNumber("text", text)) return nullptr;
    if (font.empty()) return invalid(spec, "field \"font\" must name a font");
    auto& fonts = platform::BitmapFonts::instance();
    // The font is registered under the name given in the document, and newText below asks for it
    // by that same name.
    if (!fonts.registerFont(font, mgr_res.pathOf(font).string())) {
        return invalid(spec, "font " + font + " cannot be used: " + fonts.lastError());
    }
    platform::BitmapText* label = fonts.newText(into, font, text);
    if (!label) return invalid(spec, "font " + font + " cannot be used");
    attachLayoutInfo(*label).tui_type = "labelbmf";
    assembletObj(*label, spec, ctx);
    localise(*label);
    return label;
}

// Makes an editable field. Unlike a label it must have a boxsize, which becomes its bounds, and
// its text is not looked up in the language table.
platform::DisplayObject* buildInputText(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    NodeFields& f = spec.fields;
    if (!f.require("boxsize")) return nullptr;
    UiTextOptions options;
    double w = 0, h = 0;
    std::string font;
    if (!textBox(spec, w, h) || !f.textOrNumber("text", options.text) || !f.color("color", options.textColor) ||
        !f.text("font", font) || !f.boolean("focusKeyboard", options.focusKeyboard)) {
        return nullptr;
    }
    // The bounds start at 0, 0, since the place on screen comes from the layout in assembletObj.
    options.bounds = TextBounds{0, 0, w, h};
    if (!font.empty()) options.font = font;
    // Any number is passed on as it is, while a value of another type leaves the default.
    if (const Json* size = f.get("fontsize"); size && size->is_number()) options.size = size->get<double>();
    if (const Json* align = f.get("halign")) {
        const auto n = numberOrNumericText(*align);
        // Both 0 and "0" give left, 1 and "1" give center, and anything else, such as 2 or a word,
        // gives right. Without the field the default alignment stays.
        options.align = n && *n == 0 ? "left" : n && *n == 1 ? "center" : "right";
    }
    // Input events are only logged here; they do not go to ctx.handler as button and scroll events
    // do.
    options.onInputEvent = [](const UiInputEvent& e) {
        log.debug("mgr_tui inputtext", platform::textFieldPhaseName(e.phase), e.text);
    };
    std::shared_ptr<UiText> field = newText(std::move(options));
    // Checked before the insert, so a field that could not be made never reaches the group.
    if (!field) return invalid(spec, "the text field could not be made");
    into.insert(field);
    attachLayoutInfo(*field).tui_type = "inputtext";
    assembletObj(*field, spec, ctx);
    return field.get();
}

}  // namespace sluice::tui

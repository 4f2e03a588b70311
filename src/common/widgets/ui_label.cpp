/*
 * Shows one text object inside a fixed box and keeps it placed there. The constructor creates the
 * text as a child of the group, and each later change of text or alignment ends in align(), which
 * measures the text again and moves its centre. Placeholder filling goes through the same path:
 * setTextParams builds the finished string from a kept template and hands it to setText. The loose
 * JSON inputs are turned into enums, strings or colour components before they reach the text
 * object.
 */
#include "common/widgets/ui_label.h"

#include "common/toolkit/placeholders.h"

#include <algorithm>

#include "common/toolkit/json_text.h"
#include "common/widgets/ui_color.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

bool isText(const Json& v, std::string_view text) { return v.is_string() && v.get<std::string>() == text; }
bool isNumber(const Json& v, double n) { return v.is_number() && v.get<double>() == n; }

platform::TextAlign lineAlign(LabelHAlign align) {
    switch (align) {
        case LabelHAlign::Left: return platform::TextAlign::Left;
        case LabelHAlign::Right: return platform::TextAlign::Right;
        case LabelHAlign::Center: break;
    }
    return platform::TextAlign::Center;
}

// Anything but a number becomes an absent component, which colorFromComponents turns into 255.
ColorComponent component(const Json& v) {
    return v.is_number() ? ColorComponent(v.get<double>()) : std::nullopt;
}

}  // namespace

LabelHAlign labelHAlignFrom(const Json& value) {
    // Numbers are compared as doubles, so 2 and 2.0 choose the same side, while the string "2"
    // matches nothing and centres.
    if (isNumber(value, 0) || isText(value, "left")) return LabelHAlign::Left;
    if (isNumber(value, 2) || isText(value, "right")) return LabelHAlign::Right;
    return LabelHAlign::Center;
}

LabelVAlign labelVAlignFrom(const Json& value) {
    if (isNumber(value, 0) || isText(value, "top")) return LabelVAlign::Top;
    if (isNumber(value, 2) || isText(value, "bottom")) return LabelVAlign::Bottom;
    return LabelVAlign::Center;
}

std::string fillTextParams(std::string_view templ, const TextParams& params) {
    return fillPlaceholders(templ, [&](std::string_view name) { return positionalValue(name, params); });
}

Label::Label(LabelOptions options)
    : width_(options.width), height_(options.height), halign_(options.halign), valign_(options.valign) {
    platform::TextOptions text;
    // Only the initial text gets this replacement; setText passes an empty string on as it is.
    text.text = options.text.empty() ? " " : options.text;
    text.font = options.font;
    text.fontSize = options.fontSize;
    // The text gets a width only when it wraps; setHAlgin later tests that width to tell a wrapped
    // block from a single line.
    if (options.wrap) {
        text.width = options.width;
        text.align = lineAlign(options.halign);
    }
    text_ = add<platform::Text>(std::move(text));
    text_->color = options.color;
    align();
}

const std::string& Label::getText() const { return text_->text(); }

void Label::setText(const std::string& text) {
    text_->setText(text);
    align();
}

void Label::setText(const Json& value) { setText(jsonPlainText(value)); }

void Label::setTextParams(const TextParams& params) {
    // The template is taken once. After "Best {1}" has become "Best 01:05", the shown text has no
    // placeholder left, so a second call with "01:07" must start from the kept template. A later
    // setText does not replace it.
    if (!orgText_) orgText_ = getText();
    setText(fillTextParams(*orgText_, params));
}

void Label::setHAlgin(LabelHAlign value) {
    halign_ = value;
    // A wrapped block lines its lines up the same way as it sits in the box.
    if (text_->options().width > 0) text_->setAlign(lineAlign(value));
    align();
}

void Label::setVAlgin(LabelVAlign value) {
    valign_ = value;
    align();
}

void Label::setTextColor(const Json& r, const Json& g, const Json& b, const Json& a) {
    text_->color = colorFromComponents(component(r), component(g), component(b), component(a));
}

// x and y are the text's centre, so half its measured size keeps an edge on the box. In a box 200
// wide, a text 60 wide gets x = 30 on the left, 170 on the right and 100 centred. The result
// depends on the current bounds, so this must run after the text has changed.
void Label::align() {
    const platform::Bounds b = text_->localBounds();
    const double tw = b.width(), th = b.height();
    switch (halign_) {
        case LabelHAlign::Left: text_->x = tw / 2; break;
        case LabelHAlign::Right: text_->x = width_ - tw / 2; break;
        case LabelHAlign::Center: text_->x = width_ / 2; break;
    }
    switch (valign_) {
        case LabelVAlign::Top: text_->y = th / 2; break;
        case LabelVAlign::Bottom: text_->y = height_ - th / 2; break;
        case LabelVAlign::Center: text_->y = height_ / 2; break;
    }
}

Label* UiLabel::newLabel(const LabelOptions& options, platform::Group* parent) {
    if (!parent) {
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt) return nullptr;
        parent = &rt->stage();
    }
    auto label = newLabel(options);
    // Taken before the move, which leaves label empty. The caller gets a plain pointer that does
    // not keep the label alive.
    Label* raw = label.get();
    parent->insert(std::move(label));
    return raw;
}

std::shared_ptr<Label> UiLabel::newLabel(const LabelOptions& options) { return std::make_shared<Label>(options); }

}  // namespace sluice

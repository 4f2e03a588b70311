#pragma once
// The label: one text placed in a box by horizontal and vertical alignment, with the
// placeholders "{1}".."{6}" filled by setTextParams. Its local origin is the top-left corner of
// its box, Y downward; the text object inside is centred on its own origin.
//
//   Label* l = ui_label.newLabel({.text = "Best {1}", .width = 200, .height = 50}, &view);
//   l->setTextParams("01:05");   // "Best 01:05"; the template stays "Best {1}"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/json.h"
#include "common/toolkit/json_text.h"
#include "platform/display/group.h"
#include "platform/display/text.h"

namespace sluice {

enum class LabelHAlign { Left, Center, Right };
enum class LabelVAlign { Top, Center, Bottom };

// 0 or "left" and 2 or "right"; every other value centres.
LabelHAlign labelHAlignFrom(const Json& value);
// 0 or "top" and 2 or "bottom"; every other value centres.
LabelVAlign labelVAlignFrom(const Json& value);

// Up to six placeholder values; an absent one leaves its placeholder in the text.
using TextParams = std::array<std::optional<std::string>, 6>;

// "{1}".."{6}" in templ replaced by the given values, in one pass over the template, so a
// value is inserted literally and never read as a placeholder itself.
std::string fillTextParams(std::string_view templ, const TextParams& params);

namespace detail {
template <class V>
std::optional<std::string> textParam(const V& value) {
    using D = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<D, std::nullopt_t>) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, std::optional<std::string>>) {
        return value;
    } else if constexpr (std::is_same_v<D, Json>) {
        return value.is_null() ? std::nullopt : std::optional<std::string>(jsonPlainText(value));
    } else {
        return textParam(Json(value));
    }
}
}  // namespace detail

// The values of a setTextParams call: texts, numbers, JSON values or std::nullopt for "not given".
template <class... V>
TextParams textParams(const V&... values) {
    static_assert(sizeof...(V) <= 6, "up to six placeholder values");
    TextParams out;
    std::size_t i = 0;
    ((out[i++] = detail::textParam(values)), ...);
    return out;
}

struct LabelOptions {
    std::string text = " ";  // an empty text becomes " "
    double width = 0;        // the box; 0 by 0 puts the text around the label's origin
    double height = 0;
    platform::Color color{255, 255, 255, 255};
    std::string font = platform::kSystemFontBold;
    double fontSize = 20;
    LabelHAlign halign = LabelHAlign::Center;
    LabelVAlign valign = LabelVAlign::Center;
    bool wrap = false;  // a block wrapped at the box width instead of one line
};

class Label : public platform::Group {
public:
    explicit Label(LabelOptions options);

    const char* typeName() const override { return "label"; }
    std::optional<std::string> displayText() const override { return getText(); }

    // Shows the text and aligns it again.
    void setText(const std::string& text);
    // nothing (null) shows ""; numbers in their usual text form.
    void setText(const Json& value);
    void setText(const char* text) { setText(std::string(text ? text : "")); }
    const std::string& getText() const;

    // Fills the placeholders of the template (the text at the first call) and shows the result.
    void setTextParams(const TextParams& params);
    template <class... V>
    void setTextParams(const V&... values) {
        setTextParams(textParams(values...));
    }
    const std::optional<std::string>& orgText() const { return orgText_; }

    void setHAlgin(LabelHAlign align);
    void setHAlgin(const Json& value) { setHAlgin(labelHAlignFrom(value)); }
    void setVAlgin(LabelVAlign align);
    void setVAlgin(const Json& value) { setVAlgin(labelVAlignFrom(value)); }
    LabelHAlign halign() const { return halign_; }
    LabelVAlign valign() const { return valign_; }

    // A missing component, or one that is not a number, counts as 255.
    void setTextColor(const Json& r = nullptr, const Json& g = nullptr, const Json& b = nullptr,
                      const Json& a = nullptr);
    void setColor(const Json& r = nullptr, const Json& g = nullptr, const Json& b = nullptr,
                  const Json& a = nullptr) {
        setTextColor(r, g, b, a);
    }

    platform::Text* label_obj() const { return text_; }
    // The label's box (its layout box fields).
    double boxWidth() const { return width_; }
    double boxHeight() const { return height_; }

private:
    void align();

    double width_, height_;
    LabelHAlign halign_;
    LabelVAlign valign_;
    platform::Text* text_ = nullptr;
    std::optional<std::string> orgText_;
};

class UiLabel {
public:
    // A new label on top of parent (the stage when null); null only without a runtime.
    Label* newLabel(const LabelOptions& options, platform::Group* parent);
    // A new label in no group yet, for the caller to insert.
    std::shared_ptr<Label> newLabel(const LabelOptions& options);
};

inline UiLabel ui_label;

}  // namespace sluice

#pragma once
// The text field wrapper: one editable line (or box) of text. On a device it holds the
// engine's native text field; in the desktop simulator, which has no native text input, it
// draws a simulated field that the on-screen keyboard (keyboard.h) edits.
//
//   auto field = newText({.bounds = TextBounds{0, 0, 300, 60}, .size = 40});
//   parent.insert(field);
//   field->setText("42");

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/widgets/keyboard.h"
#include "common/widgets/ui_color.h"
#include "platform/display/group.h"
#include "platform/widgets/text_field.h"

namespace sluice {

// [left, top, width, height] in content units, in the wrapper's coordinates.
struct TextBounds {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// An input event of the native field, as handed to onInputEvent.
struct UiInputEvent {
    platform::TextFieldPhase phase = platform::TextFieldPhase::Began;
    std::string text;           // editing, submitted
    size_t startPosition = 0;   // editing
    std::string newCharacters;  // editing
};

struct UiTextOptions {
    std::optional<TextBounds> bounds{};  // required
    std::string text{};                // initial text of the native field (the simulated one starts empty)
    std::optional<double> size{};      // font size; see nativeFontSize and the simulated field
    std::optional<std::string> font{}; // "AmericanTypewriter" native, "AmericanTypewriter-Bold" simulated
    platform::Color textColor{255, 255, 255, 255};
    std::string align = "center";      // "left", "center", "right"; the simulated field also "multiline"
    bool isMultiLine = false;          // native: an editable box instead of one line
    std::string inputType = "default"; // native: the keyboard kind, passed on unchanged
    bool isSecure = false;             // native: hide the typed characters
    bool focusKeyboard = false;        // take the keyboard focus once built
    std::optional<bool> hasBackground{};  // native: see nativeHasBackground
    std::function<void(const UiInputEvent&)> onInputEvent{};  // native events only
};

class UiText : public platform::Group, public KeyboardInput {
public:
    // Native: puts the input's centre at (x, y). Simulated: puts the wrapper's anchor point there.
    virtual void setPos(double x, double y) = 0;
    // Native: the input's centre. Simulated: the wrapper's position.
    virtual platform::Vec2 getPos() const = 0;
    // Native: true takes the keyboard focus, false gives it up. Simulated: shows or hides the
    // on-screen keyboard.
    virtual void setFocus(bool focus) = 0;
    // Shows text ("" for nothing).
    void setText(const std::string& text) override = 0;
    // The text shown; "" when there is none.
    std::string getText() const override = 0;
    // Missing or unusable components count as 255.
    void setTextColor(ColorComponent r = {}, ColorComponent g = {}, ColorComponent b = {}, ColorComponent a = {}) {
        applyTextColor(colorFromComponents(r, g, b, a));
    }
    virtual platform::Color textColor() const = 0;
    virtual bool isSimulated() const = 0;

protected:
    virtual void applyTextColor(platform::Color color) = 0;
};

// The field for the device this runs on: simulated in the desktop simulator, native elsewhere.
// nullptr (and an error entry) without bounds. The caller inserts the wrapper into its view.
std::shared_ptr<UiText> newText(UiTextOptions options);
// Each kind on its own, whatever the device (the device rules above still apply).
std::shared_ptr<UiText> newNativeText(UiTextOptions options);
std::shared_ptr<UiText> newSimulatedText(UiTextOptions options);

// The native field's font size: half of size (20 without one), doubled on a device other than
// Android whose content unit spans more than two device pixels (content scale below 0.5).
double nativeFontSize(std::optional<double> size, bool android, double contentScale);
// Whether the native field draws its background: as given; otherwise, on Apple devices, only
// from system version 5 on; elsewhere the field's own default (nothing).
std::optional<bool> nativeHasBackground(std::optional<bool> hasBackground, bool apple, const std::string& osVersion);

}  // namespace sluice

/*
 * Wraps the platform's native text field as a UiText. newNativeText checks the bounds, creates the
 * wrapper and then calls build, which adds the field as a child; the other methods work through
 * that field, so build must come first. Input events travel from the field through a weak
 * reference to relay, which reshapes them for the owner's handler.
 */
#include "common/log/log.h"
#include "common/toolkit/sptools.h"
#include "common/widgets/ui_text.h"
#include "platform/app/platform.h"

namespace sluice {

using platform::TextField;
using platform::TextFieldEvent;
using platform::TextFieldPhase;

namespace {

// Unknown names centre, and so does "multiline", which has a meaning only for the simulated field.
platform::TextAlign alignFromName(const std::string& align) {
    if (align == "left") return platform::TextAlign::Left;
    if (align == "right") return platform::TextAlign::Right;
    return platform::TextAlign::Center;
}

class NativeUiText final : public UiText {
public:
    // Kept out of the constructor because weak_from_this gives an empty pointer until a shared_ptr
    // owns the object. The bounds are read unchecked, so the caller must have tested them.
    void build(UiTextOptions options) {
        onInputEvent_ = std::move(options.onInputEvent);
        const TextBounds b = *options.bounds;
        const bool hasPlatform = platform::hasCurrent();
        // Without a platform the scale of 1.0 keeps nativeFontSize from doubling: size 40 gives
        // 20, whereas a scale of 0.4 on a device other than Android gives 40.
        const double scale = hasPlatform ? platform::current().contentScale() : 1.0;
        const std::string osVersion = hasPlatform ? platform::current().device().osVersion : std::string();

        platform::TextFieldOptions field;
        field.width = b.width;
        field.height = b.height;
        field.multiline = options.isMultiLine;
        field.font = options.font.value_or("AmericanTypewriter");
        field.fontSize = nativeFontSize(options.size, sptools.isAndroid(), scale);
        field.textColor = options.textColor;
        field.align = alignFromName(options.align);
        field.isSecure = options.isSecure;
        field.inputType = options.inputType;
        // Assigned only when the rule gives an answer; otherwise the field options keep their own
        // default.
        if (auto bg = nativeHasBackground(options.hasBackground, sptools.isApple(), osVersion)) field.hasBackground = *bg;
        // The callback is held by a child of this wrapper, so a shared_ptr here would form a cycle
        // and the wrapper would never be freed.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        field.onEvent = [self](const TextFieldEvent& e) {
            auto keep = self.lock();  // the owner's handler may remove the wrapper
            if (keep && !keep->removed()) static_cast<NativeUiText*>(keep.get())->relay(e);
        };
        log.debug("new textfield", b.left, b.top, b.width, b.height);

        // The native field is centred on its origin.
        field_ = add<TextField>(std::move(field));
        // Bounds of {0, 0, 300, 60} put the centre at (150, 30).
        field_->x = b.left + b.width / 2;
        field_->y = b.top + b.height / 2;
        field_->setText(options.text);
        if (options.focusKeyboard) field_->setFocus(true);
    }

    // Moves the field inside the group and leaves the wrapper's own x and y alone, so the position
    // is in the wrapper's coordinates, as the bounds are.
    void setPos(double x, double y) override {
        field_->x = x;
        field_->y = y;
    }
    platform::Vec2 getPos() const override { return {field_->x, field_->y}; }
    void setFocus(bool focus) override { field_->setFocus(focus); }
    void setText(const std::string& text) override { field_->setText(text); }
    std::string getText() const override { return field_->text(); }
    platform::Color textColor() const override { return field_->textColor(); }
    bool isSimulated() const override { return false; }
    const TextField& field() const { return *field_; }

protected:
    void applyTextColor(platform::Color color) override { field_->setTextColor(color); }

private:
    // Phases other than Editing and Submitted pass on the phase alone, with empty texts and a
    // start position of 0. Runs while the event callback holds a strong reference, so the members
    // stay valid even if the handler removes the wrapper.
    void relay(const TextFieldEvent& e) {
        UiInputEvent out{e.phase, {}, 0, {}};
        if (e.phase == TextFieldPhase::Editing) {
            out.text = e.text;
            out.startPosition = e.startPosition;
            out.newCharacters = e.newCharacters;
        } else if (e.phase == TextFieldPhase::Submitted) {
            // Return puts the keyboard away before the owner hears of it.
            out.text = e.text;
            field_->setFocus(false);
        }
        // Calls a local copy of the handler; when the owner gave none, the event is dropped.
        if (auto listener = onInputEvent_) listener(out);
    }

    TextField* field_ = nullptr;
    std::function<void(const UiInputEvent&)> onInputEvent_;
};

}  // namespace

std::shared_ptr<UiText> newNativeText(UiTextOptions options) {
    if (!options.bounds) {
        log.error("ui_text.newText: bounds are required");
        return nullptr;
    }
    // The shared_ptr must exist before build runs, or the event callback would hold an empty weak
    // pointer and drop each event.
    auto wrapper = std::make_shared<NativeUiText>();
    wrapper->build(std::move(options));
    return wrapper;
}

}  // namespace sluice

#pragma once
// A push button: an image button (normal and pressed pictures) or a text button in a default
// look. Its local origin is the top-left corner of its box; children added later draw above
// its pictures. It lights up while the pointer is over it, and the keyboard's focus draws a
// ring around it.

#include <functional>
#include <string>

#include "platform/display/group.h"
#include "platform/input/pressable.h"

namespace sluice::platform {

class FocusRing;
class Image;
class Rect;
class Text;
class PushButton;

struct ButtonEvent {
    TouchPhase phase = TouchPhase::Began;
    PushButton* target = nullptr;
    double x = 0, y = 0, xStart = 0, yStart = 0;
    int touchId = 0;
};
// Answers true when it handled the press.
using ButtonListener = std::function<bool(const ButtonEvent&)>;

struct ButtonOptions {
    std::string id;
    // Image button: the normal picture file, and the pressed one ("" for none).
    std::string defaultFile;
    std::string overFile;
    // Text button (used when defaultFile is empty).
    std::string label;
    std::string font = "native.systemFontBold";
    double fontSize = 24;
    double width = 200;
    double height = 60;
    ButtonListener onEvent;
};

class PushButton : public Group, public Pressable {
public:
    // nullptr (and nothing added) when an image button's normal picture cannot be loaded.
    static PushButton* create(Group& parent, ButtonOptions options);

    explicit PushButton(ButtonOptions options);
    const char* typeName() const override { return "button"; }
    std::optional<std::string> displayText() const override;

    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    bool pressed() const { return pressed_; }
    void setListener(ButtonListener listener) { options_.onEvent = std::move(listener); }
    // The size of the button's pictures (or of its text button face).
    double buttonWidth() const { return boxWidth_; }
    double buttonHeight() const { return boxHeight_; }
    void setLabel(const std::string& label);

    // A hidden target: it still takes presses but neither lights up under the pointer nor
    // takes the keyboard's focus, so nothing gives it away.
    void setHiddenTarget(bool hidden) { hiddenTarget_ = hidden; }

    bool pressable() const override;
    void setHovered(bool hovered) override;
    void setFocused(bool focused) override;
    bool hovered() const { return hovered_; }
    bool focused() const { return focused_; }

private:
    bool build();
    bool onTouch(const TouchEvent& e);
    bool inside(double cx, double cy) const;
    void showPressed(bool pressed);
    // The pressed, lit and focused looks as the state says.
    void refreshLook();
    bool report(TouchPhase phase, const TouchEvent& e);

    ButtonOptions options_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    bool hiddenTarget_ = false;
    bool focused_ = false;
    double boxWidth_ = 0, boxHeight_ = 0;
    Image* normal_ = nullptr;
    Image* over_ = nullptr;
    Rect* face_ = nullptr;
    Text* text_ = nullptr;
    Image* glow_ = nullptr;  // the normal picture again, added on top: the lit look
    FocusRing* ring_ = nullptr;
};

}  // namespace sluice::platform

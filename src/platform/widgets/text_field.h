#pragma once
// A native text input: a one-line field or a multi-line box that shows its text (bullets when
// secure) clipped to its box, a blinking caret while it has the keyboard focus, and reports
// its edits to a listener. Centred on its origin, as native objects are.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/group.h"
#include "platform/display/text.h"
#include "platform/input/keyboard_focus.h"

namespace sluice::platform {

class Rect;
class Runtime;
class TextField;

enum class TextFieldPhase { Began, Editing, Submitted, Ended };
// "began", "editing", "submitted", "ended".
const char* textFieldPhaseName(TextFieldPhase phase);

struct TextFieldEvent {
    TextFieldPhase phase = TextFieldPhase::Began;
    TextField* target = nullptr;
    std::string text;           // the field's text (after the change, for Editing)
    size_t startPosition = 0;   // Editing: the number of characters before the change
    std::string newCharacters;  // Editing: what was inserted; "" for a deletion
};
using TextFieldListener = std::function<void(const TextFieldEvent&)>;

struct TextFieldOptions {
    double width = 200, height = 40;
    bool multiline = false;
    std::string font = kSystemFont;
    double fontSize = 20;
    Color textColor{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    bool isSecure = false;
    std::string inputType = "default";  // the keyboard kind a device would show; kept as given
    bool hasBackground = true;          // a white rounded box with a thin grey border
    TextFieldListener onEvent;
};

class TextField : public Group, public TextInputReceiver {
public:
    explicit TextField(TextFieldOptions options);
    ~TextField() override;

    const char* typeName() const override { return "textfield"; }
    Bounds localBounds() const override;
    bool hitLocal(double lx, double ly) const override { return localBounds().contains(lx, ly); }
    // What the field shows: bullets in place of a secure text.
    std::optional<std::string> displayText() const override { return shownText(); }

    const std::string& text() const { return text_; }
    // Replaces the text and puts the caret at its end; reports no event, as native fields do not.
    void setText(const std::string& text);
    // Takes or gives up the keyboard focus of the current runtime. Taking it starts the
    // system's text input (when a video system runs) and reports Began; losing it, Ended.
    // A field removed while focused reports nothing more and closes the text input.
    void setFocus(bool focus);
    bool hasFocus() const { return focused_; }
    void setListener(TextFieldListener listener) { options_.onEvent = std::move(listener); }

    Color textColor() const { return options_.textColor; }
    void setTextColor(Color color);
    void setFont(const std::string& font, double size);
    void setAlign(TextAlign align);
    const TextFieldOptions& options() const { return options_; }
    const std::string& inputType() const { return options_.inputType; }
    bool isSecure() const { return options_.isSecure; }
    bool isMultiline() const { return options_.multiline; }

    // Characters before the caret.
    size_t caretPosition() const { return caret_; }
    // The caret as drawn now (it blinks while the field has the focus); nullptr never.
    const Rect& caret() const { return *caretMark_; }
    // The text as drawn, with its lines as laid out.
    const Text& label() const { return *label_; }

    void receiveText(const std::string& utf8) override;
    void receiveKey(Key key) override;
    void focusLost() override;

    static constexpr double kBlinkMs = 500;

private:
    std::string shownText() const;
    bool onTouch(const TouchEvent& event);
    void gainFocus(Runtime& runtime);
    void insert(const std::string& cleaned);
    void deleteBackward();
    void moveCaret(size_t to);
    void emit(TextFieldPhase phase, size_t startPosition = 0, const std::string& newCharacters = {});
    void startBlinking(Runtime& runtime);
    void stopBlinking();
    void restartBlink();
    void rebuildLabel();
    void refresh();
    double measure(const std::string& line) const;

    TextFieldOptions options_;
    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    bool textInputStarted_ = false;
    double scrollX_ = 0, scrollY_ = 0;  // how far the text is shifted to keep the caret in view

    Rect* background_ = nullptr;
    Group* content_ = nullptr;  // clipped to the inner box
    Text* label_ = nullptr;
    Rect* caretMark_ = nullptr;
    std::unique_ptr<Text> probe_;  // measures parts of lines

    Runtime* runtime_ = nullptr;  // the runtime whose focus the field holds
    uint64_t blinkListener_ = 0;
    double blinkStart_ = 0;
};

}  // namespace sluice::platform

#pragma once
// The on-screen keyboard of the desktop simulator: a letters layout and a symbols layout drawn
// over the bottom of the content area. Keys edit a buffer that is shown in the keyboard's
// input; while an input is being edited, keys typed on the physical keyboard edit it too, and
// Ctrl+V pastes the clipboard's text. The keyboard is for pointer-only use: once a physical
// keyboard types, it slides away and the editing goes on without it (a touch on the input's
// frame brings it back), and later inputs start without it (the runtime's keyboard focus
// remembers, in physicalTyping).
//
// The keyboard's view lives on the stage and owns the keyboard: it stays when the field that
// made it goes (so the slide-out can play) and removes itself once it is hidden and none of its
// inputs is left. Inputs are held weakly; a keyboard never touches an input that is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/tween/tween.h"

namespace sluice::platform {
class Runtime;
}

namespace sluice {

// What the keyboard edits: an object that shows a text. A plain engine Text serves as well.
class KeyboardInput {
public:
    virtual ~KeyboardInput() = default;
    virtual void setText(const std::string& text) = 0;
    virtual std::string getText() const = 0;
};

enum class KeyKind { Input, Control, Modifier, Special };
enum class KeyAction { None, Letters, Symbols, Shift, Backspace, Enter };

struct KeyDef {
    std::string label;
    KeyKind kind = KeyKind::Input;
    KeyAction action = KeyAction::None;
    std::string inputText;   // typed instead of the label ("space" types a blank)
    double wp = 10;          // width share in percent of the key area's width
    double labelSize = 15;
    bool lowerCase = false;  // the label is drawn in lower case (others in upper case)
};
using KeyRows = std::vector<std::vector<KeyDef>>;

const KeyRows& lettersLayout();
const KeyRows& symbolsLayout();

struct KeyboardOptions {
    std::string font = platform::kSystemFontBold;  // key labels
    std::function<void()> onShow{};
    std::function<void()> onHide{};
};

class Keyboard : public std::enable_shared_from_this<Keyboard> {
public:
    static constexpr double kSlideMs = 200;

    // Builds the keyboard hidden, on top of the current runtime's stage; nullptr without one.
    static std::shared_ptr<Keyboard> new_(KeyboardOptions options = {});
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // input (a KeyboardInput or an engine Text) becomes the keyboard's input at once, its text
    // the buffer; a touch that ends on frame writes the buffer into the current input, then
    // edits this one with its text and shows the keyboard.
    void registerInput(platform::DisplayObject& frame, platform::DisplayObject& input);
    // Edits input from now on: the buffer is first written into the current input, then takes
    // input's text, and the keyboard is shown, unless a physical keyboard has been typing.
    void edit(platform::DisplayObject& input);
    // Slides in (to y 0, opaque) over 200 ms and calls onShow; nothing when already up.
    void show();
    // Ends the editing, calls onHide and slides out (down by half the content height,
    // transparent) over 200 ms; nothing when already hidden.
    void hide();

    const std::string& getBuffer() const { return buffer_; }
    void setBuffer(const std::string& text) { buffer_ = text; }
    void clearBuffer() { buffer_.clear(); }

    bool isShifted() const { return isShifted_; }
    bool isShown() const { return shown_; }
    // True while an input is being edited, with the keyboard shown or not.
    bool isEditing() const { return editing_; }
    // The most a paste takes from the clipboard.
    static constexpr std::size_t kMaxPaste = 4096;
    bool symbolsShown() const { return symbols_; }
    // The view, or nullptr once it has been removed.
    platform::Group* view() const;
    // The object being edited, or nullptr.
    platform::DisplayObject* input() const;

    // Acts as a touch ending on the key with this label in the visible layout; false when there
    // is no such key.
    bool press(const std::string& label);
    // Where the key with this label in the visible layout is, in content coordinates.
    std::optional<platform::Bounds> keyBounds(const std::string& label) const;
    // The fill of that key's face (the shift key turns green while shifted).
    std::optional<platform::Color> keyColor(const std::string& label) const;

private:
    struct KeyFace {
        const KeyDef* def = nullptr;
        platform::Group* group = nullptr;  // origin at the key's top-left corner
        platform::Rect* face = nullptr;
        double width = 0, height = 0;
    };

    explicit Keyboard(KeyboardOptions options);
    void build(platform::Group& view, double W, double H);
    void buildLayout(platform::Group& layer, const KeyRows& rows, std::vector<KeyFace>& out, double W, double H);
    void listen();
    bool onTouch(const platform::TouchEvent& e);
    void highlight(const KeyFace* key);
    platform::Color restingColor(const KeyFace& key) const;
    const KeyFace* keyAt(double x, double y) const;
    const KeyFace* findKey(const std::string& label) const;
    const std::vector<KeyFace>& visibleKeys() const { return symbols_ ? symbolKeys_ : letterKeys_; }
    void act(const KeyDef& key);
    void typeText(const std::string& text);
    void backspace();
    void enter();
    void showBufferInInput();
    void editInput(const std::weak_ptr<platform::DisplayObject>& input, bool byPointer);
    // A physical keyboard typed: the keys slide away, the editing goes on.
    void physicalKeyUsed();
    bool takesKeys() const;
    void paste();
    // Writes the buffer into the current input, then makes input current with its text as the
    // buffer; false when input is gone.
    bool adopt(const std::weak_ptr<platform::DisplayObject>& input);
    void slide(double y, double alpha);
    void removeWhenUnused();

    KeyboardOptions options_;
    std::string buffer_;
    bool isShifted_ = false;
    bool shown_ = false;
    bool editing_ = false;
    bool symbols_ = false;
    bool everHadInput_ = false;

    std::weak_ptr<platform::Group> view_;
    platform::Group* letters_ = nullptr;  // inside the view; used only while the view lives
    platform::Group* symbolsLayer_ = nullptr;
    std::vector<KeyFace> letterKeys_;
    std::vector<KeyFace> symbolKeys_;
    const KeyFace* pressed_ = nullptr;
    double hiddenY_ = 0;

    std::weak_ptr<platform::DisplayObject> input_;
    std::vector<std::weak_ptr<platform::DisplayObject>> inputs_;  // every input registered

    platform::Runtime* runtime_ = nullptr;
    uint64_t textListener_ = 0;
    uint64_t keyListener_ = 0;
    platform::TweenId slideTween_ = 0;
};

}  // namespace sluice

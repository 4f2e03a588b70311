/*
 * Draws two key layouts in one view on the stage and turns touches, physical typing and pastes
 * into edits of a single text buffer, which is written to the current input after each edit. The
 * view owns the keyboard, while listeners and inputs are held weakly, so removing the view can end
 * its life. Two flags steer it: one says the keys are up, the other that an input is being edited,
 * and physical typing clears only the first. Changing inputs first saves the buffer to the old
 * one, then loads the text of the new one.
 */
#include "common/widgets/keyboard.h"

#include <algorithm>
#include <cctype>

#include "platform/app/platform.h"
#include "platform/core/utf8.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice {

using platform::Color;
using platform::DisplayObject;
using platform::Group;
using platform::Rect;
using platform::Runtime;
using platform::Text;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {

constexpr Color kBackground{100, 100, 100, 255};
constexpr Color kKey{180, 180, 180, 255};
constexpr Color kKeyPressed{140, 140, 146, 255};
constexpr Color kShifted{100, 200, 100, 255};
constexpr Color kLabel{0, 0, 0, 255};

// The cast to unsigned char matters: std::toupper is undefined for negative values, which the
// bytes of the arrow labels can be where char is signed.
std::string asciiUpper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string asciiLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Typed text without control characters (the physical keyboard may send tabs or breaks) and
// without broken UTF-8.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : platform::utf8Valid(text)) {
        // Compared as unsigned, bytes of multi-byte characters are 0x80 or more and pass; as a
        // signed char they could be negative and be dropped as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}

// Removes the last UTF-8 character (a multi-byte one whole).
void dropLastCharacter(std::string& text) {
    const size_t count = platform::utf8Length(text);
    if (count > 0) text.erase(platform::utf8Offset(text, count - 1));
}

}  // namespace

Keyboard::Keyboard(KeyboardOptions options) : options_(std::move(options)) {}

// Listeners are added here and not in the constructor, because weak_from_this gives an empty
// pointer until a shared_ptr owns the object.
std::shared_ptr<Keyboard> Keyboard::new_(KeyboardOptions options) {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    std::shared_ptr<Keyboard> kb(new Keyboard(std::move(options)));
    auto view = std::make_shared<Group>();
    view->id = "keyboard";
    // The view owns the keyboard: it lives as long as its keys can be pressed.
    view->userData = kb;
    // Held weakly, since the view already owns the keyboard through userData; a strong pointer
    // back would keep both alive for good.
    kb->view_ = view;
    kb->runtime_ = rt;
    kb->build(*view, rt->contentWidth(), rt->contentHeight());
    rt->stage().insert(view);
    kb->listen();
    return kb;
}

Keyboard::~Keyboard() {
    // Only the runtime the listeners were added to may be asked to drop them.
    if (runtime_ && Runtime::current() == runtime_) {
        runtime_->keyboard().removeListener(textListener_);
        runtime_->keyboard().removeListener(keyListener_);
        runtime_->tweens().cancel(slideTween_);
    }
}

// With W 640 and H 960 the background is 394 high and runs from 566 to the bottom edge at 960. The
// hidden offset of 480 moves its top to 1046, below the content area.
void Keyboard::build(Group& view, double W, double H) {
    auto* bg = view.add<Rect>(W, 0.4 * H + 10);
    bg->color = kBackground;
    bg->x = W / 2;
    bg->y = 0.6 * H - 10 + bg->height() / 2;
    letters_ = view.add<Group>();
    letters_->id = "letters";
    symbolsLayer_ = view.add<Group>();
    symbolsLayer_->id = "symbols";
    buildLayout(*letters_, lettersLayout(), letterKeys_, W, H);
    buildLayout(*symbolsLayer_, symbolsLayout(), symbolKeys_, W, H);
    symbolsLayer_->isVisible = false;

    hiddenY_ = H / 2;
    view.y = hiddenY_;
    view.alpha = 0;
}

// Places keys from the left at their percentage widths, then centres each row. With W 640 and H
// 960 and four rows, a 10 percent key is 630 * 10 / 100 - 10 = 53 wide and 86 high, and the row
// tops are 576, 667, 758 and 849.
void Keyboard::buildLayout(Group& layer, const KeyRows& rows, std::vector<KeyFace>& out, double W, double H) {
    // The key area lies inside the background with a margin of 5 on every side.
    const double areaLeft = 5;
    const double areaTop = 0.6 * H - 10 + 5;
    const double areaWidth = W - 10;
    const double areaHeight = 0.4 * H;
    const double keyHeight = areaHeight / static_cast<double>(rows.size()) - 10;

    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t first = out.size();
        double left = 5;
        for (const KeyDef& def : rows[r]) {
            KeyFace key;
            // Points into the layout tables, which are function statics and so outlive the
            // keyboard.
            key.def = &def;
            key.width = areaWidth * def.wp / 100 - 10;
            key.height = keyHeight;
            key.group = layer.add<Group>();
            key.group->id = "key " + def.label;
            key.group->x = left;
            key.group->y = areaTop + 5 + static_cast<double>(r) * (keyHeight + 5);
            key.face = key.group->add<Rect>(key.width, key.height, 3);
            key.face->x = key.width / 2;
            key.face->y = key.height / 2;
            key.face->color = kKey;
            auto* label = key.group->add<Text>(platform::TextOptions{
                def.lowerCase ? asciiLower(def.label) : asciiUpper(def.label), options_.font, def.labelSize});
            label->x = key.width / 2;
            label->y = key.height / 2;
            label->color = kLabel;
            left += key.width + 10;
            out.push_back(key);
        }
        if (out.size() == first) continue;
        // Centre the finished row in the key area.
        const double rowLeft = out[first].group->x;
        const double rowRight = out.back().group->x + out.back().width;
        // Nine keys of 53 with gaps of 10 span 557 of the 630, so the row moves right by 36.5,
        // from 5 to 41.5.
        const double shift = areaLeft + (areaWidth - (rowRight - rowLeft)) / 2 - rowLeft;
        for (size_t i = first; i < out.size(); ++i) out[i].group->x += shift;
    }
}

// The callbacks capture a weak pointer and lock it for the length of a call, so they don't keep
// the keyboard alive, yet it can't vanish in the middle of one.
void Keyboard::listen() {
    Group* view = this->view();
    if (!view) return;
    std::weak_ptr<Keyboard> self = weak_from_this();
    view->addTouchListener([self](const TouchEvent& e) {
        auto kb = self.lock();
        return kb ? kb->onTouch(e) : true;
    });
    // Taps on the keyboard are its own too.
    view->addTapListener([](const platform::TapEvent&) { return true; });

    // Keys typed on a physical keyboard edit the buffer while an input is being edited.
    textListener_ = runtime_->keyboard().addTextListener([self](const std::string& text) {
        auto kb = self.lock();
        // Answering false leaves the text to others; once the keyboard takes keys, text is
        // consumed even if nothing printable is left of it.
        if (!kb || !kb->takesKeys()) return false;
        kb->physicalKeyUsed();
        kb->typeText(printable(text));
        return true;
    });
    // While it edits the keys are the buffer's: a letter typed there is no shortcut of the
    // screen behind. Escape goes on to the popup's back button.
    keyListener_ = runtime_->keyboard().addKeyListener([self](const platform::KeyEvent& e) {
        auto kb = self.lock();
        if (!kb || !kb->takesKeys() || e.key == platform::Key::Escape) return false;
        if (e.is(platform::Key::V, {.ctrl = true}) || e.is(platform::Key::V, {.gui = true})) {
            kb->physicalKeyUsed();
            kb->paste();
        } else if (e.key == platform::Key::Backspace) {
            kb->physicalKeyUsed();
            kb->backspace();
        } else if (e.key == platform::Key::Return) {
            kb->enter();
        }
        // Keys without a case above are consumed as well, with no effect on the buffer.
        return true;
    });
    // Inputs go, and the keyboard slides away, only on frames that run anyway.
    runtime_->addFrameListener([self](const platform::FrameEvent&) {
        if (auto kb = self.lock()) kb->removeWhenUnused();
    }, view->weak_from_this(), false);
}

Group* Keyboard::view() const {
    auto v = view_.lock();
    return (v && !v->removed()) ? v.get() : nullptr;
}

DisplayObject* Keyboard::input() const { return platform::alive(input_); }

void Keyboard::registerInput(DisplayObject& frame, DisplayObject& input) {
    // The buffer follows the new input, so a later write of it cannot wipe that input's text.
    adopt(input.weak_from_this());
    // adopt has just set input_, so this records the new input; removeWhenUnused later checks the
    // list for survivors.
    inputs_.push_back(input_);
    everHadInput_ = true;
    std::weak_ptr<Keyboard> self = weak_from_this();
    std::weak_ptr<DisplayObject> target = input.weak_from_this();
    // Touches on the frame are consumed in every phase, but only the end of one starts the
    // editing.
    frame.addTouchListener([self, target](const TouchEvent& e) {
        if (e.phase == TouchPhase::Ended) {
            if (auto kb = self.lock()) kb->editInput(target, true);
        }
        return true;
    });
}

void Keyboard::edit(DisplayObject& input) { editInput(input.weak_from_this(), false); }

void Keyboard::editInput(const std::weak_ptr<DisplayObject>& input, bool byPointer) {
    if (!view()) return;
    // The input changes before the choice below, so physical typing reaches the new input even
    // when the keys stay down.
    if (!adopt(input)) return;
    // A pointer asks for the keys; the code that opens a field gets them only for pointer use.
    bool& physicalTyping = runtime_->keyboard().physicalTyping;
    if (byPointer) physicalTyping = false;
    if (physicalTyping) {
        editing_ = true;
    } else {
        show();
    }
}

bool Keyboard::takesKeys() const {
    // Out of sight, it edits only while its input lives: a field gone without giving up the
    // focus must not leave the keys caught.
    return view() && (shown_ || (editing_ && input()));
}

// Clears shown_ but leaves editing_ set, so takesKeys stays true while the input lives. onHide is
// not called here, because the editing has not ended.
void Keyboard::physicalKeyUsed() {
    runtime_->keyboard().physicalTyping = true;
    if (!shown_ || !view()) return;
    shown_ = false;
    highlight(nullptr);
    slide(hiddenY_, 0);
}

void Keyboard::paste() {
    if (!platform::hasCurrent()) return;
    std::string text = platform::current().clipboard().text();
    // Cut to size first: a character cut in two is then dropped with the other broken bytes.
    if (text.size() > kMaxPaste) text.resize(kMaxPaste);
    typeText(printable(text));
}

// Adopting the current input again keeps what was typed: the buffer is written to it and then read
// back.
bool Keyboard::adopt(const std::weak_ptr<DisplayObject>& input) {
    if (this->input()) {
        showBufferInInput();
        buffer_.clear();
    }
    input_.reset();
    DisplayObject* next = platform::alive(input);
    if (!next) return false;
    input_ = input;
    // KeyboardInput is tried before Text, here and when writing, so an object that is both goes
    // through its own getText and setText.
    if (auto* editable = dynamic_cast<KeyboardInput*>(next)) buffer_ = editable->getText();
    else if (auto* text = dynamic_cast<Text*>(next)) buffer_ = text->text();
    showBufferInInput();
    return true;
}

void Keyboard::showBufferInInput() {
    DisplayObject* target = input();
    if (!target) return;
    auto keep = target->shared_from_this();  // the input's setText may run code that removes it
    if (auto* editable = dynamic_cast<KeyboardInput*>(target)) editable->setText(buffer_);
    else if (auto* text = dynamic_cast<Text*>(target)) text->setText(buffer_);
}

void Keyboard::show() {
    if (shown_ || !view()) return;
    shown_ = true;
    // While the view lives, shown_ implies editing_: they are set together here, and hide clears
    // both.
    editing_ = true;
    view()->toFront();
    slide(0, 1);
    if (auto onShow = options_.onShow) onShow();
}

void Keyboard::hide() {
    const bool wasEditing = editing_;
    editing_ = false;
    if (!shown_ || !view()) {
        // The keys had already slid away for a physical keyboard, so only the end of the editing
        // is reported and there is nothing to slide.
        if (wasEditing && options_.onHide) options_.onHide();
        return;
    }
    shown_ = false;
    highlight(nullptr);
    if (auto onHide = options_.onHide) onHide();
    // Looked up again because onHide may have removed the view.
    if (view()) slide(hiddenY_, 0);
}

void Keyboard::slide(double y, double alpha) {
    Group* v = view();
    if (!v || !runtime_) return;
    // A slide still under way is stopped first, or two tweens would drive the same y and alpha.
    // The new one starts from wherever the view has got to.
    runtime_->tweens().cancel(slideTween_);
    platform::TweenParams p;
    p.time = kSlideMs;
    p.values = {{platform::TweenProperty::Y, y}, {platform::TweenProperty::Alpha, alpha}};
    slideTween_ = runtime_->tweens().to(v, std::move(p), runtime_->now());
}

// Waits until an input has been registered, keys are no longer taken and the slide is over.
// Without the first condition a new keyboard would go on the first frame, before its field could
// register.
void Keyboard::removeWhenUnused() {
    if (!everHadInput_ || takesKeys() || runtime_->tweens().running(slideTween_)) return;
    for (const auto& in : inputs_) {
        if (platform::alive(in)) return;
    }
    if (Group* v = view()) v->removeSelf();
}

// ---- keys ----

bool Keyboard::onTouch(const TouchEvent& e) {
    Group* v = view();
    if (!v) return true;
    switch (e.phase) {
        case TouchPhase::Began:
            // Ties the touch to the view, so that a finger sliding off the keys is still followed
            // to its end.
            runtime_->touches().setFocus(v, e.id);
            highlight(keyAt(e.x, e.y));
            break;
        case TouchPhase::Moved: highlight(keyAt(e.x, e.y)); break;
        case TouchPhase::Ended: {
            highlight(nullptr);
            // The key under the lifted finger counts, not the one first pressed, so a wrong press
            // can be corrected by sliding. Once the keys are on their way out, shown_ is false and
            // nothing is typed.
            const KeyFace* key = keyAt(e.x, e.y);
            if (key && shown_) act(*key->def);
            break;
        }
        case TouchPhase::Cancelled: highlight(nullptr); break;
    }
    // Every touch on the keyboard is its own, keys or not.
    return true;
}

const Keyboard::KeyFace* Keyboard::keyAt(double x, double y) const {
    for (const KeyFace& key : visibleKeys()) {
        platform::Vec2 local;
        if (!key.group->contentToLocal(x, y, local)) continue;
        // Local coordinates start at the key's top-left corner. The right and bottom edges are
        // excluded, and the gaps between keys hit nothing.
        if (local.x >= 0 && local.x < key.width && local.y >= 0 && local.y < key.height) return &key;
    }
    return nullptr;
}

const Keyboard::KeyFace* Keyboard::findKey(const std::string& label) const {
    for (const KeyFace& key : visibleKeys()) {
        // Compares with the label in the layout table, not the drawn text: the letter is found as
        // "q" although its face shows "Q".
        if (key.def->label == label) return &key;
    }
    return nullptr;
}

Color Keyboard::restingColor(const KeyFace& key) const {
    return key.def->action == KeyAction::Shift && isShifted_ ? kShifted : kKey;
}

void Keyboard::highlight(const KeyFace* key) {
    // The faces belong to the view, so they must not be touched once it is gone. pressed_ points
    // into the key vectors, which must not grow after build for the same reason.
    if (pressed_ == key || !view()) return;
    if (pressed_) pressed_->face->color = restingColor(*pressed_);
    pressed_ = key;
    if (pressed_) pressed_->face->color = kKeyPressed;
}

bool Keyboard::press(const std::string& label) {
    if (!view()) return false;
    const KeyFace* key = findKey(label);
    if (!key) return false;
    act(*key->def);
    return true;
}

std::optional<platform::Bounds> Keyboard::keyBounds(const std::string& label) const {
    if (!view()) return std::nullopt;
    const KeyFace* key = findKey(label);
    if (!key) return std::nullopt;
    return key->face->contentBounds();
}

std::optional<Color> Keyboard::keyColor(const std::string& label) const {
    if (!view()) return std::nullopt;
    const KeyFace* key = findKey(label);
    if (!key) return std::nullopt;
    return key->face->color;
}

void Keyboard::act(const KeyDef& key) {
    auto keep = shared_from_this();  // onHide or the input may drop the last owner
    switch (key.action) {
        case KeyAction::Symbols:
        case KeyAction::Letters:
            // Done before the switch, so no key of the layout being hidden stays in its pressed
            // colour.
            highlight(nullptr);
            symbols_ = key.action == KeyAction::Symbols;
            symbolsLayer_->isVisible = symbols_;
            letters_->isVisible = !symbols_;
            return;
        case KeyAction::Shift:
            isShifted_ = !isShifted_;
            for (KeyFace& k : letterKeys_) {
                // A key held down keeps its pressed colour; highlight gives it the new resting
                // colour on release.
                if (k.def->action == KeyAction::Shift && &k != pressed_) k.face->color = restingColor(k);
            }
            return;
        case KeyAction::Backspace: backspace(); return;
        case KeyAction::Enter: enter(); return;
        case KeyAction::None: break;
    }
    const std::string typed = key.inputText.empty() ? key.label : key.inputText;
    // Shift stays on until it is pressed again, not just for one letter. The space key types its
    // inputText, a blank, which has no case.
    typeText(isShifted_ ? asciiUpper(typed) : asciiLower(typed));
}

void Keyboard::typeText(const std::string& text) {
    buffer_ += text;
    showBufferInInput();
}

void Keyboard::backspace() {
    dropLastCharacter(buffer_);
    showBufferInInput();
}

void Keyboard::enter() {
    // hide runs onHide before the final write, so a callback that changes the buffer still decides
    // what the input ends up showing.
    hide();
    showBufferInInput();
}

}  // namespace sluice

#include "platform/widgets/text_field.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/utf8.h"
#include "platform/display/shapes.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

constexpr double kCaretWidth = 2;
const char* const kBullet = "\xE2\x80\xA2";  // U+2022

// Typed text as the field stores it: valid UTF-8 without control characters; line breaks
// stay in a multi-line box and become blanks in a one-line field, as pasting does natively.
std::string cleanTyped(const std::string& typed, bool multiline) {
    const std::string valid = utf8Valid(typed);
    std::string out;
    out.reserve(valid.size());
    for (size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') ++i;
            out += multiline ? '\n' : ' ';
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            out += c;
        }
    }
    return out;
}

void startSystemTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void stopSystemTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

struct LinePosition {
    size_t line = 0;
    size_t byte = 0;  // within the line
};

// Where byte offset `at` of the source falls among its wrapped lines. Wrapping drops the
// blank or line break at each break and may drop blanks that open a paragraph, so each line
// is looked up from where the previous one ended.
LinePosition locate(std::string_view source, const std::vector<std::string>& lines, size_t at) {
    LinePosition out;
    size_t pos = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t start = source.find(lines[i], pos);
        if (start == std::string_view::npos) start = pos;
        if (i > 0 && start > at) break;
        out.line = i;
        out.byte = at < start ? 0 : std::min(at, start + lines[i].size()) - start;
        pos = start + lines[i].size();
        if (pos < source.size() && (source[pos] == '\n' || source[pos] == ' ')) ++pos;
    }
    return out;
}

}  // namespace

const char* textFieldPhaseName(TextFieldPhase phase) {
    switch (phase) {
        case TextFieldPhase::Began: return "began";
        case TextFieldPhase::Editing: return "editing";
        case TextFieldPhase::Submitted: return "submitted";
        case TextFieldPhase::Ended: break;
    }
    return "ended";
}

TextField::TextField(TextFieldOptions options) : options_(std::move(options)) {
    options_.width = std::max(0.0, options_.width);
    options_.height = std::max(0.0, options_.height);
    const double w = options_.width, h = options_.height;
    if (options_.hasBackground) {
        background_ = add<Rect>(w, h, std::min(6.0, std::min(w, h) / 4));
        background_->color = Color{255, 255, 255, 255};
        background_->strokeColor = Color{160, 160, 160, 255};
        background_->strokeWidth = 1;
    }
    // The text keeps clear of the border; a multi-line box also leaves room above and below.
    const double padX = std::min(6.0, w / 4);
    const double padY = std::min(options_.multiline ? 4.0 : 1.0, h / 4);
    content_ = add<Group>();
    content_->clip = Bounds::of(-w / 2 + padX, -h / 2 + padY, w - 2 * padX, h - 2 * padY);

    TextOptions text;
    text.font = options_.font;
    text.fontSize = options_.fontSize;
    text.align = options_.align;
    if (options_.multiline) text.width = std::max(1.0, w - 2 * padX - kCaretWidth);
    label_ = content_->add<Text>(text);
    label_->color = options_.textColor;
    probe_ = std::make_unique<Text>(TextOptions{"", options_.font, options_.fontSize, 0, TextAlign::Left});

    caretMark_ = content_->add<Rect>(kCaretWidth, options_.fontSize);
    caretMark_->color = options_.textColor;
    caretMark_->isVisible = false;

    addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
    refresh();
}

TextField::~TextField() = default;

Bounds TextField::localBounds() const {
    return Bounds::of(-options_.width / 2, -options_.height / 2, options_.width, options_.height);
}

std::string TextField::shownText() const {
    if (!options_.isSecure) return text_;
    std::string out;
    for (size_t pos = 0; pos < text_.size();) {
        const Utf8Char c = decodeUtf8(text_, pos);
        // Line breaks stay so a secure box keeps its lines; they tell nothing of the text.
        out += (c.valid && c.code == U'\n') ? "\n" : kBullet;
        pos += c.length;
    }
    return out;
}

void TextField::setText(const std::string& text) {
    text_ = text;
    caret_ = utf8Length(text_);
    restartBlink();
    refresh();
}

void TextField::setTextColor(Color color) {
    options_.textColor = color;
    label_->color = color;
    caretMark_->color = color;
}

void TextField::setFont(const std::string& font, double size) {
    options_.font = font;
    options_.fontSize = size;
    label_->setFont(font, size);
    probe_->setFont(font, size);
    refresh();
}

void TextField::setAlign(TextAlign align) {
    options_.align = align;
    label_->setAlign(align);
    refresh();
}

// ---- focus ----

void TextField::setFocus(bool focus) {
    Runtime* rt = Runtime::current();
    if (!rt || removed()) return;
    if (!focus) {
        if (rt->keyboard().focused() == this) rt->keyboard().setFocus(nullptr);
        return;
    }
    if (rt->keyboard().focused() == this) {
        gainFocus(*rt);  // does nothing unless the focus was handed over directly
        return;
    }
    auto keep = weak_from_this().lock();
    // The field that loses the focus reports Ended first; its listener may change anything.
    rt->keyboard().setFocus(this);
    if (removed() || rt->keyboard().focused() != this) return;
    gainFocus(*rt);
}

void TextField::gainFocus(Runtime& runtime) {
    if (focused_) return;
    focused_ = true;
    runtime_ = &runtime;
    startSystemTextInput();
    textInputStarted_ = true;
    startBlinking(runtime);
    restartBlink();
    refresh();
    emit(TextFieldPhase::Began);
}

void TextField::focusLost() {
    if (!focused_) return;
    focused_ = false;
    stopBlinking();
    if (textInputStarted_) stopSystemTextInput();
    textInputStarted_ = false;
    runtime_ = nullptr;
    caretMark_->isVisible = false;
    refresh();
    emit(TextFieldPhase::Ended);
}

bool TextField::onTouch(const TouchEvent& event) {
    Runtime* rt = Runtime::current();
    if (!rt) return true;
    if (event.phase == TouchPhase::Began) {
        rt->touches().setFocus(this, event.id);
    } else if (event.phase == TouchPhase::Ended) {
        Vec2 local;
        if (contentToLocal(event.x, event.y, local) && localBounds().contains(local.x, local.y)) setFocus(true);
    }
    // A native field sits above the game's objects: nothing under it sees the touch.
    return true;
}

// ---- caret blinking ----

void TextField::startBlinking(Runtime& runtime) {
    stopBlinking();
    blinkStart_ = runtime.now();
    auto id = std::make_shared<uint64_t>(0);
    std::weak_ptr<DisplayObject> self = weak_from_this();
    Runtime* rt = &runtime;
    // Not owned by the field: when the field goes away while focused, this listener still
    // runs once to close the system's text input, then removes itself.
    *id = runtime.addFrameListener([self, rt, id](const FrameEvent& frame) {
        auto obj = self.lock();
        if (!obj || obj->removed()) {
            if (!rt->keyboard().focused()) stopSystemTextInput();
            if (obj) {
                auto* field = static_cast<TextField*>(obj.get());
                field->focused_ = false;
                field->textInputStarted_ = false;
                field->blinkListener_ = 0;
                field->runtime_ = nullptr;
            }
            rt->removeFrameListener(*id);
            return;
        }
        auto* field = static_cast<TextField*>(obj.get());
        const double phase = std::fmod(std::max(0.0, frame.time - field->blinkStart_), 2 * kBlinkMs);
        field->caretMark_->isVisible = field->focused_ && phase < kBlinkMs;
    });
    blinkListener_ = *id;
}

void TextField::stopBlinking() {
    if (blinkListener_ && runtime_) runtime_->removeFrameListener(blinkListener_);
    blinkListener_ = 0;
}

void TextField::restartBlink() {
    if (!focused_ || !runtime_) return;
    // The caret stays solid while the player types or moves it.
    blinkStart_ = runtime_->now();
    caretMark_->isVisible = true;
}

// ---- editing ----

void TextField::receiveText(const std::string& utf8) {
    if (removed()) return;
    if (!focused_) {
        // The focus was given through the keyboard directly rather than through setFocus.
        Runtime* rt = Runtime::current();
        if (!rt || rt->keyboard().focused() != this) return;
        gainFocus(*rt);
        if (removed()) return;
    }
    const std::string cleaned = cleanTyped(utf8, options_.multiline);
    if (!cleaned.empty()) insert(cleaned);
}

void TextField::receiveKey(Key key) {
    if (removed()) return;
    switch (key) {
        case Key::Backspace: deleteBackward(); break;
        case Key::Return:
            if (options_.multiline) insert("\n");
            else emit(TextFieldPhase::Submitted);
            break;
        case Key::Left:
            if (caret_ > 0) moveCaret(caret_ - 1);
            break;
        case Key::Right: moveCaret(std::min(caret_ + 1, utf8Length(text_))); break;
        case Key::Home: moveCaret(0); break;
        case Key::End: moveCaret(utf8Length(text_)); break;
        // Letters, digits and the space bar arrive as typed text; the other keys edit nothing.
        default: break;
    }
}

void TextField::insert(const std::string& cleaned) {
    const size_t start = caret_;
    text_.insert(utf8Offset(text_, caret_), cleaned);
    caret_ += utf8Length(cleaned);
    restartBlink();
    refresh();
    emit(TextFieldPhase::Editing, start, cleaned);
}

void TextField::deleteBackward() {
    if (caret_ == 0) return;
    const size_t from = utf8Offset(text_, caret_ - 1);
    const size_t to = utf8Offset(text_, caret_);
    text_.erase(from, to - from);
    --caret_;
    restartBlink();
    refresh();
    emit(TextFieldPhase::Editing, caret_, "");
}

void TextField::moveCaret(size_t to) {
    caret_ = to;
    restartBlink();
    refresh();
}

void TextField::emit(TextFieldPhase phase, size_t startPosition, const std::string& newCharacters) {
    if (!options_.onEvent) return;
    // The listener may remove the field or replace itself; both stay alive until it returns.
    auto keep = weak_from_this().lock();
    auto listener = options_.onEvent;
    TextFieldEvent event;
    event.phase = phase;
    event.target = this;
    event.text = text_;
    if (phase == TextFieldPhase::Editing) {
        event.startPosition = startPosition;
        event.newCharacters = newCharacters;
    }
    listener(event);
}

// ---- layout ----

double TextField::measure(const std::string& line) const {
    probe_->setText(line);
    return probe_->width();
}

void TextField::refresh() {
    // Repaired as the label shows it; each broken sequence stays one character, so the caret's
    // character index means the same in both.
    const std::string shown = utf8Repaired(shownText());
    label_->setText(shown);
    const Bounds inner = *content_->clip;
    const double iw = inner.width(), ih = inner.height();
    const size_t lineCount = std::max<size_t>(1, label_->lines().size());
    const double lineH = label_->hasFont() ? label_->height() / static_cast<double>(lineCount) : options_.fontSize * 1.2;
    const size_t caretByte = utf8Offset(shown, caret_);
    double caretX = 0, caretTop = 0;

    if (!options_.multiline) {
        const double tw = label_->width();
        const double prefix = measure(shown.substr(0, caretByte));
        double left = 0;
        if (tw + kCaretWidth <= iw) {
            scrollX_ = 0;
            left = options_.align == TextAlign::Center  ? -tw / 2
                   : options_.align == TextAlign::Right ? inner.xMax - kCaretWidth - tw
                                                        : inner.xMin;
        } else if (!focused_) {
            // Too long and not being edited: the start shows, as in a native field.
            scrollX_ = 0;
            left = inner.xMin;
        } else {
            // Too long while edited: it scrolls sideways just enough to keep the caret in view.
            double x = inner.xMin + scrollX_ + prefix;
            if (x + kCaretWidth > inner.xMax) scrollX_ -= x + kCaretWidth - inner.xMax;
            x = inner.xMin + scrollX_ + prefix;
            if (x < inner.xMin) scrollX_ += inner.xMin - x;
            scrollX_ = std::clamp(scrollX_, iw - kCaretWidth - tw, 0.0);
            left = inner.xMin + scrollX_;
        }
        label_->x = left + tw / 2;
        label_->y = (inner.yMin + inner.yMax) / 2;
        caretX = left + prefix;
        caretTop = label_->y - lineH / 2;
    } else {
        const auto& lines = label_->lines();
        const LinePosition at = locate(shown, lines, caretByte);
        const std::string& line = lines.empty() ? shown : lines[at.line];
        const double blockW = label_->width();
        const double lineW = measure(line);
        const double lineLeft = options_.align == TextAlign::Center  ? -lineW / 2
                                : options_.align == TextAlign::Right ? blockW / 2 - lineW
                                                                     : -blockW / 2;
        const double th = label_->height();
        double top = inner.yMin + scrollY_;
        double lineTop = top + static_cast<double>(at.line) * lineH;
        if (lineTop + lineH > inner.yMax) scrollY_ -= lineTop + lineH - inner.yMax;
        lineTop = inner.yMin + scrollY_ + static_cast<double>(at.line) * lineH;
        if (lineTop < inner.yMin) scrollY_ += inner.yMin - lineTop;
        scrollY_ = std::clamp(scrollY_, std::min(0.0, ih - th), 0.0);
        top = inner.yMin + scrollY_;
        // The block starts at the inner box's left edge; its width leaves room for the caret.
        label_->x = inner.xMin + blockW / 2;
        label_->y = top + th / 2;
        caretX = label_->x + lineLeft + measure(line.substr(0, std::min(at.byte, line.size())));
        caretTop = top + static_cast<double>(at.line) * lineH;
    }
    caretMark_->setHeight(std::min(lineH, ih));
    caretMark_->x = std::clamp(caretX, inner.xMin, inner.xMax - kCaretWidth) + kCaretWidth / 2;
    caretMark_->y = caretTop + lineH / 2;
}

}  // namespace sluice::platform

#include "common/config/mgr_cfg.h"
#include "common/log/log.h"
#include "common/widgets/ui_text.h"
#include "platform/core/utf8.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace sluice {

using platform::Line;
using platform::Rect;
using platform::Text;

namespace {

constexpr platform::Color kFrameFill{180, 180, 180, 255};
constexpr platform::Color kFrameEdge{140, 140, 140, 255};
// The text is drawn at twice its size and shown at half scale, so it stays sharp when zoomed.
constexpr double kTextScale = 0.5;

class SimulatedUiText final : public UiText {
public:
    void build(UiTextOptions options) {
        bounds_ = *options.bounds;
        align_ = options.align;
        const TextBounds& b = bounds_;

        frame_ = add<Rect>(b.width + 4, b.height + 4, 2);
        frame_->id = "frame";
        frame_->x = b.left + b.width / 2;
        frame_->y = b.top + b.height / 2;
        frame_->color = kFrameFill;
        frame_->strokeColor = kFrameEdge;
        frame_->strokeWidth = 1;

        const double size = options.size && *options.size > 0 ? *options.size : 20;
        platform::TextOptions text;
        text.font = options.font.value_or("AmericanTypewriter-Bold");
        text.fontSize = size / kTextScale;
        if (align_ == "multiline") text.width = b.width / kTextScale;
        display_ = add<Text>(std::move(text));
        display_->xScale = display_->yScale = kTextScale;
        display_->color = options.textColor;
        place();

        if (cfg.flag("debuglabel")) {
            const double l = b.left, t = b.top, r = b.left + b.width, btm = b.top + b.height;
            add<Line>(std::vector<platform::Vec2>{{l, t}, {r, t}});
            add<Line>(std::vector<platform::Vec2>{{r, t}, {r, btm}});
            add<Line>(std::vector<platform::Vec2>{{r, btm}, {l, btm}});
            add<Line>(std::vector<platform::Vec2>{{l, btm}, {l, t}});
        }

        if (auto kb = Keyboard::new_()) {
            keyboard_ = kb;
            kb->registerInput(*frame_, *this);
            if (options.focusKeyboard) kb->edit(*this);
        }
    }

    void setPos(double x, double y) override {
        this->x = x;
        this->y = y;
    }
    platform::Vec2 getPos() const override { return {x, y}; }

    void setFocus(bool focus) override {
        auto kb = keyboard_.lock();
        if (!kb) return;
        if (focus) kb->edit(*this);
        else kb->hide();
    }

    void setText(const std::string& text) override {
        text_ = text;
        showText();
        // Text set by the owner while the keyboard edits this field is what typing goes on from.
        if (auto kb = keyboard_.lock(); kb && kb->input() == this && kb->getBuffer() != text) kb->setBuffer(text);
    }
    std::string getText() const override { return text_; }
    platform::Color textColor() const override { return display_->color; }
    bool isSimulated() const override { return true; }

protected:
    void applyTextColor(platform::Color color) override { display_->color = color; }

private:
    // A line longer than the field shows its end, as a field does while one types on, with an
    // ellipsis where it was cut.
    void showText() {
        display_->setText(text_);
        if (align_ != "multiline" && shownWidth() > bounds_.width) {
            const size_t count = platform::utf8Length(text_);
            size_t lo = 1, hi = count;  // characters dropped from the front: hi always fits
            while (lo < hi) {
                const size_t mid = (lo + hi) / 2;
                display_->setText(std::string(platform::ELLIPSIS) + text_.substr(platform::utf8Offset(text_, mid)));
                if (shownWidth() > bounds_.width) lo = mid + 1;
                else hi = mid;
            }
            display_->setText(std::string(platform::ELLIPSIS) + text_.substr(platform::utf8Offset(text_, hi)));
        }
        place();
    }
    double shownWidth() const { return display_->localBounds().width() * kTextScale; }

    // Left and multi-line texts start at the bounds' left edge, right ones end at its right
    // edge, others are centred; the top edge stays on the bounds' top edge.
    void place() {
        const platform::Bounds local = display_->localBounds();
        const double w = local.width() * kTextScale;
        const double h = local.height() * kTextScale;
        if (align_ == "left" || align_ == "multiline") display_->x = bounds_.left + w / 2;
        else if (align_ == "right") display_->x = bounds_.left + bounds_.width - w / 2;
        else display_->x = bounds_.left + bounds_.width / 2;
        display_->y = bounds_.top + h / 2;
    }

    TextBounds bounds_;
    std::string align_;
    std::string text_;
    Rect* frame_ = nullptr;
    Text* display_ = nullptr;
    std::weak_ptr<Keyboard> keyboard_;
};

}  // namespace

std::shared_ptr<UiText> newSimulatedText(UiTextOptions options) {
    if (!options.bounds) {
        log.error("ui_text.newText: bounds are required");
        return nullptr;
    }
    auto wrapper = std::make_shared<SimulatedUiText>();
    wrapper->build(std::move(options));
    return wrapper;
}

}  // namespace sluice

/*
 * Builds a button from pictures or from a drawn face with text, and turns touches into button
 * events. Touch, hover, focus and enabling each change a flag and then call refreshLook, which
 * derives the whole look from the flags, so no caller switches pictures or colours itself. A press
 * claims its touch id on Began; Moved and Ended count only while the button still holds that
 * claim.
 */
#include "platform/widgets/push_button.h"

#include "platform/display/focus_ring.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {
constexpr Color kFace{236, 236, 240, 255};
constexpr Color kFacePressed{196, 196, 204, 255};
constexpr Color kFaceLit{250, 250, 255, 255};
// How much the lit look adds to the picture's own colours.
constexpr double kGlowAlpha = 0.22;
constexpr Color kEdge{110, 110, 120, 255};
constexpr Color kLabel{20, 20, 30, 255};
}  // namespace

// The button joins parent only after build succeeds, so a failed picture load destroys it without
// parent having seen it.
PushButton* PushButton::create(Group& parent, ButtonOptions options) {
    auto button = std::make_shared<PushButton>(std::move(options));
    if (!button->build()) return nullptr;
    // Taken before the move below empties the shared pointer.
    PushButton* raw = button.get();
    parent.insert(std::move(button));
    return raw;
}

PushButton::PushButton(ButtonOptions options) : options_(std::move(options)) { id = options_.id; }

bool PushButton::build() {
    if (!options_.defaultFile.empty()) {
        normal_ = newImage(*this, options_.defaultFile);
        if (!normal_) return false;
        boxWidth_ = normal_->width();
        boxHeight_ = normal_->height();
        // The box starts at local 0,0, so its middle is half its size: a picture 200 wide sits at
        // x = 100.
        normal_->x = boxWidth_ / 2;
        normal_->y = boxHeight_ / 2;
        if (!options_.overFile.empty()) {
            over_ = newImage(*this, options_.overFile);
            // A pressed picture that fails to load is tolerated: over_ stays null and refreshLook
            // then leaves the normal picture showing during a press.
            if (over_) {
                over_->x = boxWidth_ / 2;
                over_->y = boxHeight_ / 2;
                over_->isVisible = false;
            }
        }
    } else {
        boxWidth_ = options_.width;
        boxHeight_ = options_.height;
        // The last argument is a quarter of the height, capped at 12: height 60 gives min(12, 15)
        // = 12, height 40 gives 10.
        face_ = add<Rect>(boxWidth_, boxHeight_, std::min(12.0, boxHeight_ / 4));
        face_->x = boxWidth_ / 2;
        face_->y = boxHeight_ / 2;
        face_->color = kFace;
        face_->strokeColor = kEdge;
        face_->strokeWidth = 2;
        text_ = add<Text>(TextOptions{options_.label, options_.font, options_.fontSize});
        text_->x = boxWidth_ / 2;
        text_->y = boxHeight_ / 2;
        text_->color = kLabel;
    }
    addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
    return true;
}

std::optional<std::string> PushButton::displayText() const {
    if (text_) return text_->text();
    return std::nullopt;
}

void PushButton::setLabel(const std::string& label) {
    options_.label = label;
    if (text_) text_->setText(label);
}

void PushButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) showPressed(false);
    refreshLook();
}

void PushButton::showPressed(bool pressed) {
    pressed_ = pressed;
    refreshLook();
}

// onTouch does not ask this, so a hidden target can be touched although it is not pressable here.
bool PushButton::pressable() const { return enabled_ && !hiddenTarget_ && effectivelyVisible(); }

void PushButton::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    refreshLook();
}

void PushButton::setFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    refreshLook();
}

void PushButton::refreshLook() {
    if (over_ && normal_) {
        over_->isVisible = pressed_;
        normal_->isVisible = !pressed_;
    }
    // Pressed wins over lit, and a disabled button is not lit even while hovered or focused.
    const bool lit = (hovered_ || focused_) && enabled_ && !pressed_;
    if (face_) face_->color = pressed_ ? kFacePressed : lit ? kFaceLit : kFace;
    // Needs normal_, so only image buttons get a glow; a text button shows the lit state through
    // its face colour.
    if (lit && !glow_ && normal_) {
        // Made on first use, just above the pictures and below whatever was added on top.
        if ((glow_ = newImage(*this, options_.defaultFile))) {
            glow_->x = normal_->x;
            glow_->y = normal_->y;
            glow_->setWidth(normal_->width());
            glow_->setHeight(normal_->height());
            glow_->blendMode = BlendMode::Add;
            glow_->alpha = kGlowAlpha;
            // Placed relative to the top picture: with normal_ at index 0 and over_ at 1, the glow
            // goes in at 2. Without over_ it follows normal_ directly.
            const auto below = indexOf(over_ ? over_ : normal_);
            if (below) insert(*below + 1, glow_);
        }
    }
    if (glow_) glow_->isVisible = lit;
    // The ring is made on the first focus and afterwards only shown or hidden.
    if (focused_ && !ring_) ring_ = FocusRing::create(*this, boxWidth_, boxHeight_, boxWidth_ / 2, boxHeight_ / 2);
    if (ring_) ring_->isVisible = focused_;
}

// The touch position is converted to local coordinates first; if that fails, the point counts as
// outside. The far edges are excluded: a box 200 wide takes x from 0 up to, but not including,
// 200.
bool PushButton::inside(double cx, double cy) const {
    Vec2 local;
    if (!contentToLocal(cx, cy, local)) return false;
    return local.x >= 0 && local.x < boxWidth_ && local.y >= 0 && local.y < boxHeight_;
}

bool PushButton::report(TouchPhase phase, const TouchEvent& e) {
    // Without a listener the touch still counts as handled.
    if (!options_.onEvent) return true;
    ButtonEvent be{phase, this, e.x, e.y, e.xStart, e.yStart, e.id};
    auto listener = options_.onEvent;  // the listener may replace or remove this button
    listener(be);
    return true;
}

bool PushButton::onTouch(const TouchEvent& e) {
    Runtime* rt = Runtime::current();
    switch (e.phase) {
        case TouchPhase::Began:
            if (!enabled_) return false;
            // Claims this touch id, which the Moved and Ended cases check. Without a current
            // Runtime those checks are skipped.
            if (rt) rt->touches().setFocus(this, e.id);
            showPressed(true);
            return report(TouchPhase::Began, e);
        case TouchPhase::Moved:
            if (!enabled_ || (rt && rt->touches().focus(e.id) != this)) return false;
            // Sliding off the box shows the button released and sliding back shows it pressed
            // again; the claim on the touch is kept meanwhile.
            showPressed(inside(e.x, e.y));
            return report(TouchPhase::Moved, e);
        case TouchPhase::Ended: {
            if (!enabled_ || (rt && rt->touches().focus(e.id) != this)) return false;
            const bool on = inside(e.x, e.y);
            // The look and the claim are settled before report, because the listener may remove
            // this button and no member may be used after that.
            showPressed(false);
            if (rt) rt->touches().setFocus(nullptr, e.id);
            // A press released away from the button is reported as cancelled.
            return report(on ? TouchPhase::Ended : TouchPhase::Cancelled, e);
        }
        case TouchPhase::Cancelled:
            // Runs whether or not the button is enabled. The claim is given up only if this button
            // still holds it, so another target's claim on the same touch stays untouched.
            showPressed(false);
            if (rt && rt->touches().focus(e.id) == this) rt->touches().setFocus(nullptr, e.id);
            return report(TouchPhase::Cancelled, e);
    }
    return false;
}

}  // namespace sluice::platform

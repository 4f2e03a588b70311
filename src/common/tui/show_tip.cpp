// The transient message of the layout loader.

#include "common/tui/mgr_tui.h"
#include "common/widgets/ui_label.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"

namespace sluice {

namespace {

constexpr double kTipSize = 300;
constexpr double kTipMargin = 24;

// Returns nullptr when there is no current runtime, which both callers pass on. The tip sits at
// the centre of the content area and its parts are placed around that point.
platform::Group* buildTip(const std::string& text) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return nullptr;
    auto* tip = rt->stage().add<platform::Group>();
    tip->id = "tip";
    tip->x = rt->contentWidth() / 2;
    tip->y = rt->contentHeight() / 2;
    auto* square = tip->add<platform::Rect>(kTipSize, kTipSize, 12);
    square->color = platform::Color{0, 0, 0, 255};
    square->alpha = 0.8;
    // Wrapped inside the square, so a sentence stays on it.
    LabelOptions label;
    label.text = text;
    label.fontSize = 40;
    // 300 less 24 on both sides leaves a text box 252 wide and high.
    label.width = kTipSize - 2 * kTipMargin;
    label.height = kTipSize - 2 * kTipMargin;
    label.wrap = true;
    if (Label* shown = ui_label.newLabel(label, tip)) {
        // Half of 252 to the left and up, so the text box is centred on the tip's origin like the
        // square.
        shown->x = -label.width / 2;
        shown->y = -label.height / 2;
    }
    return tip;
}

}  // namespace

platform::Group* MgrTui::showTip(const std::string& text) {
    platform::Group* tip = buildTip(text);
    if (!tip) return nullptr;
    platform::TweenParams fade;
    fade.time = 1500;
    fade.values = {{platform::TweenProperty::Alpha, 0}};
    fade.onComplete = [](platform::DisplayObject& o) { o.removeSelf(); };
    // A tip was built, so a current runtime exists and needs no second check.
    platform::Runtime* rt = platform::Runtime::current();
    rt->tweens().to(tip, std::move(fade), rt->now());
    return tip;
}

// No fade is started here, so the caller has to remove the tip.
platform::Group* MgrTui::showStayingTip(const std::string& text) { return buildTip(text); }

}  // namespace sluice

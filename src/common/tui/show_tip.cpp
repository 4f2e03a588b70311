// The transient message of the layout loader.

#include "common/tui/mgr_tui.h"
#include "common/widgets/ui_label.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"

namespace sluice {

platform::Group* MgrTui::showTip(const std::string& text) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return nullptr;
    auto* tip = rt->stage().add<platform::Group>();
    tip->x = rt->contentWidth() / 2;
    tip->y = rt->contentHeight() / 2;
    auto* square = tip->add<platform::Rect>(300, 300, 12);
    square->color = platform::Color{0, 0, 0, 255};
    square->alpha = 0.8;
    LabelOptions label;
    label.text = text;
    label.fontSize = 40;
    ui_label.newLabel(label, tip);

    platform::TweenParams fade;
    fade.time = 1500;
    fade.values = {{platform::TweenProperty::Alpha, 0}};
    fade.onComplete = [](platform::DisplayObject& o) { o.removeSelf(); };
    rt->tweens().to(tip, std::move(fade), rt->now());
    return tip;
}

}  // namespace sluice

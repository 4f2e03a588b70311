/*
 * Builds a modal text prompt and carries its answer from a button press to a callback. onCreate
 * lays out the box but puts the text field on the stage, outside the popup's view, so the field
 * has to be taken down separately. A press leads to close, which records the button and the typed
 * text, releases the field and then asks the manager to hide the popup. onDidExit later reads
 * those two records to choose the callback.
 */
#include "common/popup/pop_input.h"

#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/toolkit/safe_call.h"
#include "common/toolkit/sptools.h"
#include "common/widgets/ui_text.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"

namespace sluice {

using platform::Group;
using platform::Runtime;

namespace {

constexpr double kBoxWidth = 550;
constexpr double kBoxHeight = 340;
constexpr double kButtonWidth = 246;
constexpr double kButtonHeight = 66;
constexpr double kButtonGap = 20;

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so an empty any
// or a foreign type ends up as blank params. In a JSON object, a title that is not a string stays
// blank while a valid msg is still taken, and the other way round.
PopInputParams readParams(const std::any& params) {
    if (const auto* p = std::any_cast<PopInputParams>(&params)) return *p;
    PopInputParams out;
    if (const auto* json = std::any_cast<Json>(&params); json && json->is_object()) {
        if (auto t = json->find("title"); t != json->end() && t->is_string()) out.title = t->get<std::string>();
        if (auto m = json->find("msg"); m != json->end() && m->is_string()) out.msg = m->get<std::string>();
    }
    return out;
}

}  // namespace

bool showTextPrompt(PopInputParams params) {
    return mgr_popup.show(POP_INPUT_NAME, ShowOptions{.params = std::move(params), .bgalpha = 0, .isModal = true});
}

void registerPopInput(MgrPopup& manager) {
    manager.registerPopup(POP_INPUT_NAME, [] { return std::make_unique<PopInput>(); });
}

void PopInput::onCreate(const std::any& params) {
    params_ = readParams(params);
    Runtime* rt = Runtime::current();
    const double W = rt ? rt->contentWidth() : 640;
    const double H = rt ? rt->contentHeight() : 960;
    const double cx = W / 2, cy = H / 2;

    auto* alertGroup = view().add<Group>();
    alertGroup->id = "alertGroup";
    auto* box = alertGroup->add<platform::Rect>(kBoxWidth, kBoxHeight, 12);
    box->id = "alertBox";
    box->x = cx;
    box->y = cy - 140;
    box->color = platform::Color{16, 35, 85, 255};
    box->strokeColor = platform::Color{180, 180, 180, 255};
    box->strokeWidth = 5;
    box->alpha = 0.95;
    // The box is placed by its centre, so its edges lie half a size away. On a 640 by 960 area it
    // is centred on (320, 340), which gives left 45 and top 170; the title, message, field and
    // buttons are all offset from these.
    const double left = cx - kBoxWidth / 2;
    const double top = box->y - kBoxHeight / 2;

    auto* title = alertGroup->add<platform::Text>(platform::TextOptions{params_.title, platform::kSystemFontBold, 50});
    title->id = "alertTitle";
    title->x = cx;
    title->y = top + 40;
    auto* msg = alertGroup->add<platform::Text>(platform::TextOptions{params_.msg, platform::kSystemFont, 40});
    msg->id = "alertMsg";
    msg->x = cx;
    msg->y = top + 100;

    UiTextOptions field;
    field.bounds = TextBounds{left + 30, top + 150, kBoxWidth - 60, 60};
    field.font = "AmericanTypewriter-Bold";
    field.size = 40;
    field.textColor = platform::Color{55, 35, 5, 255};
    field.align = "left";
    field.focusKeyboard = true;
    if (auto wrapper = newText(std::move(field))) {
        wrapper->id = "inputText";
        if (!params_.text.empty()) wrapper->setText(params_.text);
        // Held weakly: the popup does not keep the field alive, and inputText() has to check it on
        // each use.
        inputText_ = wrapper;
        // On the top level, above the popup: it takes no part in the popup's effects.
        if (rt) rt->stage().insert(wrapper);
    }

    auto* buttons = alertGroup->add<Group>();
    buttons->id = "buttons";
    auto onButton = [this](const platform::ButtonEvent& e) {
        // The ids given to the buttons below are what close compares against, so both places must
        // change together.
        if (e.phase == platform::TouchPhase::Ended && e.target) close(e.target->id);
        return true;
    };
    const std::pair<const char*, const char*> faces[] = {{"btn_ok", "Ok"}, {"btn_cancel", "Cancel"}};
    double x = 0;
    for (const auto& [id, label] : faces) {
        platform::ButtonOptions b;
        b.id = id;
        b.label = label;
        b.font = platform::kSystemFontBold;
        b.fontSize = 44;
        b.width = kButtonWidth;
        b.height = kButtonHeight;
        b.onEvent = onButton;
        // x advances even when a button could not be created, so the other one keeps its place.
        if (auto* button = platform::PushButton::create(*buttons, std::move(b))) button->x = x;
        x += kButtonWidth + kButtonGap;
    }
    // 2 * 246 + 20 = 512, which leaves 19 on each side within the 550 wide box.
    const double buttonsWidth = 2 * kButtonWidth + kButtonGap;
    buttons->x = cx - buttonsWidth / 2;
    buttons->y = top + kBoxHeight - 40 - kButtonHeight;
}

UiText* PopInput::inputText() const { return static_cast<UiText*>(platform::alive(inputText_)); }

// The order matters here: the text is copied out while the field still exists, since inputText()
// gives null after releaseField. Setting exitByButtonName_ is also what blocks a second press; an
// unknown id returns before setting it, so a later valid press still works.
void PopInput::close(const std::string& buttonId) {
    // A second press while the popup is already going changes nothing.
    if (!exitByButtonName_.empty()) return;
    if (buttonId == "btn_ok") {
        if (UiText* field = inputText()) strInputText_ = field->getText();
        exitByButtonName_ = "btn_ok";
    } else if (buttonId == "btn_cancel") {
        exitByButtonName_ = "btn_cancel";
    } else {
        return;
    }
    releaseField();
    requestHide();
}

void PopInput::releaseField() {
    UiText* field = inputText();
    if (!field) return;
    // Holds the field through removeSelf, which may drop the stage's own reference to it.
    auto keep = inputText_.lock();
    if (field->isSimulated()) field->setFocus(false);  // slide the on-screen keyboard away
    field->removeSelf();
    // Makes a repeated call return early, as when onDestroy follows close.
    inputText_.reset();
}

void PopInput::requestHide() {
    if (mgr_popup.hide(*this, HideOptions{10, "fade"})) return;
    // Refused while another popup is being hidden: try again when the manager is free, so the
    // box never stays up without its field.
    if (mgr_popup.operateStatus() == OperateStatus::Idle) return;
    if (Runtime* rt = Runtime::current()) {
        rt->performWithDelay(MgrPopup::NO_EFFECT_DELAY, [this] { requestHide(); }, 1, group().weak_from_this());
    }
}

void PopInput::onDidExit() {
    if (exitByButtonName_ == "btn_ok") {
        if (params_.onOk) {
            // Called through a copy, so the callable outlives params_ if the callback leads to
            // this popup being destroyed.
            auto onOk = params_.onOk;
            safe_call("pop_input.onOk", {}, onOk, strInputText_);
        } else {
            log.debug("pop_input text", strInputText_);
        }
    } else if (exitByButtonName_ == "btn_cancel" && params_.onCancle) {
        auto onCancle = params_.onCancle;
        safe_call("pop_input.onCancle", {}, onCancle);
    }
}

// Taken down without a button (a screen that unloads it): the field and the keyboard go too.
void PopInput::onDestroy() { releaseField(); }

}  // namespace sluice

/*
 * Builds alert boxes from display groups on the runtime's overlay and keeps the open ones in
 * alerts_, the newest last. show lays out a box and returns its id; a tap, cancel and pressButton
 * all end in close, which takes the box down and then reports the button. Buttons are numbered
 * from 1, and 0 stands for closing without an answer, which leaves the callback uncalled.
 */
#include "platform/alert/alert_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {
constexpr double kButtonHeight = 76;
constexpr double kGap = 16;
constexpr double kScreenMargin = 20;  // kept free between the box and the screen's edges
constexpr double kPadding = 24;       // inside the box, on either side of its contents
constexpr size_t kTitleLines = 3;
constexpr double kMessageSize = 26;
constexpr Color kBox{245, 245, 247, 255};
constexpr Color kButton{0, 122, 255, 255};
}  // namespace

// Laid out so the whole alert is always on the screen: the buttons come first, the title takes
// at most three lines and the message the lines that are left, each cut short with an ellipsis
// when it does not fit; more buttons than the screen has room for shrink the whole box.
int AlertManager::show(const std::string& title, const std::string& message,
                       std::vector<std::string> buttons, Callback onButton, int cancelButton) {
    if (buttons.empty()) buttons = {"OK"};
    const double W = runtime_.contentWidth(), H = runtime_.contentHeight();
    const double boxW = std::min(560.0, W - 60);
    const double innerW = boxW - 2 * kPadding;
    const int id = nextId_++;

    auto view = std::make_shared<Group>();
    view->id = "alert";
    runtime_.overlay().insert(view);

    // The backdrop takes every touch, so nothing under the alert reacts.
    addTouchBlocker(*view, W, H, 0.4);

    // Two buttons sit side by side; more are stacked.
    const bool row = buttons.size() <= 2;
    // Stacked buttons have a gap between them but none after the last: three take 3 * 92 - 16 =
    // 260.
    const double buttonsH = row ? kButtonHeight : static_cast<double>(buttons.size()) * (kButtonHeight + kGap) - kGap;
    const double top = 28, bottom = 24, beforeButtons = 8, afterText = 10;
    // What the texts may use once the fixed parts are taken off: 960 high content with one row of
    // buttons leaves 960 - 40 - 28 - 8 - 76 - 24 = 784.
    double textRoom = H - 2 * kScreenMargin - top - beforeButtons - buttonsH - bottom;

    auto* box = view->add<Group>();
    // Added first so that it lies behind the texts and buttons. The height of 10 is a placeholder
    // until the contents have been measured.
    auto* bg = box->add<Rect>(boxW, 10, 18);
    bg->color = kBox;
    double y = top;
    // Stacks a text under the previous one, moving y down and taking the same amount from
    // textRoom, which is why the title must come before the message's lines are counted. An empty
    // text takes no room.
    auto addText = [&](const std::string& s, const char* font, double size, size_t maxLines, const char* textId) {
        if (s.empty()) return;
        auto* t = box->add<Text>(TextOptions{s, font, size, innerW, TextAlign::Center, maxLines});
        t->id = textId;
        t->color = {20, 20, 20, 255};
        t->y = y + t->height() / 2;
        y += t->height() + afterText;
        textRoom -= t->height() + afterText;
    };
    addText(title, kSystemFontBold, 32, kTitleLines, "alertTitle");
    const double lineHeight = Text(TextOptions{"X", kSystemFont, kMessageSize}).height();
    // The gap after the message is set aside first: 300 left with lines of 30 gives floor(290 /
    // 30) = 9. The minimum of 1 below also keeps a negative count out of the unsigned cast.
    const double messageLines = lineHeight > 0 ? std::floor((textRoom - afterText) / lineHeight) : 1;
    addText(message, kSystemFont, kMessageSize, static_cast<size_t>(std::max(1.0, messageLines)), "alertMessage");
    y += beforeButtons;
    const auto count = static_cast<double>(buttons.size());
    const double bw = row ? (innerW - kGap * (count - 1)) / count : innerW;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* b = box->add<Group>();
        b->id = "alertButton" + std::to_string(i + 1);
        auto* face = b->add<Rect>(bw, kButtonHeight, 12);
        face->color = kButton;
        auto* label = b->add<Text>(TextOptions{buttons[i], kSystemFontBold, 28, bw - 16, TextAlign::Center, 1});
        label->color = {255, 255, 255, 255};
        // The x values run from the middle of the box. In a 560 wide box two buttons are 248 wide,
        // centred at -132 and 132.
        b->x = row ? -boxW / 2 + kPadding + bw / 2 + static_cast<double>(i) * (bw + kGap) : 0;
        b->y = row ? y + kButtonHeight / 2 : y + kButtonHeight / 2 + static_cast<double>(i) * (kButtonHeight + kGap);
        const int number = static_cast<int>(i) + 1;
        b->addTouchListener([this, id, number, b](const TouchEvent& e) {
            if (e.phase == TouchPhase::Began) {
                // Focus keeps the rest of this touch with the button even when the finger slides
                // off, so the release has to be tested against the button's area.
                runtime_.touches().setFocus(b, e.id);
                b->alpha = 0.7;
            } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
                b->alpha = 1;
                Vec2 local;
                if (e.phase == TouchPhase::Ended && b->contentToLocal(e.x, e.y, local) && b->hitLocal(local.x, local.y)) {
                    close(id, number);
                }
            }
            return true;
        });
    }
    const double boxH = y + buttonsH + bottom;
    bg->setHeight(boxH);
    bg->y = boxH / 2;
    // Shrinks but never enlarges: a box 1840 high on 960 high content gets 920 / 1840 = 0.5.
    const double scale = std::min(1.0, (H - 2 * kScreenMargin) / boxH);
    box->xScale = box->yScale = scale;
    box->x = W / 2;
    box->y = (H - boxH * scale) / 2;

    const int last = static_cast<int>(buttons.size());
    // A cancel button outside 1 to the button count falls back to the last button.
    const int cancel = cancelButton >= 1 && cancelButton <= last ? cancelButton : last;
    alerts_.push_back(Alert{id, Info{title, message, buttons}, std::move(onButton), view, cancel});
    return id;
}

void AlertManager::close(int alertId, int button) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Alert& a) { return a.id == alertId; });
    // An id already closed is ignored, so a second close does not call back twice.
    if (it == alerts_.end()) return;
    // Taken out before the entry is erased and called last, so the callback finds this alert gone
    // and may show another, which changes alerts_.
    Callback cb = std::move(it->callback);
    it->view->removeSelf();
    alerts_.erase(it);
    if (cb && button > 0) cb(button);
}

void AlertManager::cancel(int alertId) { close(alertId, 0); }

bool AlertManager::pressCancel() {
    if (alerts_.empty()) return false;
    // Counts as a real press of that button, so the callback gets its number, unlike cancel.
    return pressButton(alerts_.back().cancelButton);
}

bool AlertManager::pressButton(int n) {
    if (alerts_.empty()) return false;
    // This reference dies inside close, which erases the entry; nothing may read it afterwards.
    const Alert& top = alerts_.back();
    if (n < 1 || n > static_cast<int>(top.info.buttons.size())) return false;
    close(top.id, n);
    return true;
}

}  // namespace sluice::platform

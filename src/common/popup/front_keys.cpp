/*
 * Routes each desktop key to a single receiver. The listener added by installFrontKeys sends
 * Escape to pressBackButton, which looks for a button by its id and taps it, and the other keys to
 * sendKeyToFront. Both find the front anew for each key, and their result becomes the listener's
 * own.
 */
#include "common/popup/front_keys.h"

#include "common/popup/mgr_popup.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/tree_dump.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace sluice {

bool pressBackButton() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return false;
    // An alert is in front of everything: the key answers it, as its cancel button.
    if (rt->alerts().count() > 0) return rt->alerts().pressCancel();
    std::string id;
    platform::DisplayObject* root = nullptr;
    if (DlgScene* popup = mgr_popup.topmost()) {
        id = popup->backButtonId();
        root = &popup->view();
    } else if (platform::Scene* screen = rt->scenes().current()) {
        id = screen->backButtonId();
        root = &screen->view();
    }
    // An empty id ends the search: when a popup names no back button, Escape does nothing, and the
    // screen under it is not tried instead.
    if (id.empty() || !root || !root->effectivelyVisible()) return false;
    platform::DisplayObject* button = platform::findVisibleById(*root, id);
    if (!button) return false;
    rt->touches().pressCentre(*button);
    return true;
}

bool sendKeyToFront(const platform::KeyEvent& event) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt || rt->alerts().count() > 0) return false;
    // The popup's answer is final. A key it declines is not passed on to the screen.
    if (DlgScene* popup = mgr_popup.topmost()) return popup->onKey(event);
    platform::Scene* screen = rt->scenes().current();
    return screen && screen->onKey(event);
}

void installFrontKeys() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    rt->keyboard().addKeyListener([](const platform::KeyEvent& e) {
        return e.key == platform::Key::Escape ? pressBackButton() : sendKeyToFront(e);
    });
}

}  // namespace sluice

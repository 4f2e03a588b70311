#pragma once
// A dialog scene: what one popup shows while it is up. Its display group sits above everything
// on the stage and holds two layers, `bg` (the modal backdrop, when there is one) under `view`
// (the popup's content, built in onCreate). The popup manager gives the group the popup's name
// as its id ("pop_clear", "common.pop_input"); a scene it did not load keeps "dlgscene". A popup is a subclass that answers the lifecycle
// operations it needs; the others do nothing.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/group.h"
#include "platform/input/keys.h"

namespace sluice {

class MgrPopup;

class DlgScene {
public:
    DlgScene();
    virtual ~DlgScene();
    DlgScene(const DlgScene&) = delete;
    DlgScene& operator=(const DlgScene&) = delete;

    // The whole dialog scene, and its two layers.
    platform::Group& group() { return *group_; }
    platform::Group& bg() { return *bg_; }
    platform::Group& view() { return *view_; }
    // The name the popup manager loaded it under; "" for a scene it did not load.
    const std::string& sceneName() const { return sceneName_; }

    virtual void onCreate(const std::any& /*params*/) {}
    virtual void onWillEnter(const std::any& /*params*/) {}
    virtual void onEnter(const std::any& /*params*/) {}
    virtual void onExit() {}
    virtual void onDidExit() {}
    virtual void onDestroy() {}
    // The id of the button that the Escape key presses (back or close); "" for none.
    virtual std::string backButtonId() const { return {}; }
    // The id of the button the keyboard's focus starts on; "" for the first in reading order.
    virtual std::string focusButtonId() const { return {}; }
    // A key of the desktop keyboard while the popup is in front; true when it took the key.
    virtual bool onKey(const platform::KeyEvent& /*event*/) { return false; }
    // A turn of the mouse wheel while it is in front, in notches (dy > 0 away from the player);
    // true when it took it.
    virtual bool onWheel(double /*dx*/, double /*dy*/) { return false; }

private:
    friend class MgrPopup;
    std::shared_ptr<platform::Group> group_;
    platform::Group* bg_ = nullptr;
    platform::Group* view_ = nullptr;
    std::string sceneName_;
    // Which load of the manager made it: the popup loaded last stands in front.
    uint64_t loadOrder_ = 0;
    // The entrance still to come (onEnter after the effect or the delay); 0 when none.
    uint64_t entranceTimer_ = 0;
    uint64_t entranceViewTween_ = 0;
    uint64_t entranceBgTween_ = 0;
};

}  // namespace sluice

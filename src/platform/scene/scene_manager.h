#pragma once
// Screens registered by name. Going to a screen builds it afresh, optionally cross-fades, and
// destroys the one it replaces; the lifecycle calls come in a fixed order around the effect.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/input/keys.h"
#include "platform/tween/tween.h"

namespace sluice::platform {

class Runtime;

class Scene {
public:
    virtual ~Scene() = default;

    // The scene's view; everything the scene shows goes into it.
    Group& view() { return *view_; }
    const std::string& name() const { return name_; }

    virtual void onCreate(const std::any& /*params*/) {}
    virtual void onEnter(const std::any& /*params*/) {}
    virtual void onExit() {}
    virtual void onDestroy() {}
    virtual void onOverlayBegan(const std::string& /*popupName*/) {}
    virtual void onOverlayEnded(const std::string& /*popupName*/) {}
    // The id of the button that the Escape key presses (back, close or pause); "" for none.
    virtual std::string backButtonId() const { return {}; }
    // The id of the button the keyboard's focus starts on; "" for the first in reading order.
    virtual std::string focusButtonId() const { return {}; }
    // A key of the desktop keyboard while the scene is in front (see common/popup/front_keys.h);
    // true when it took the key.
    virtual bool onKey(const KeyEvent& /*event*/) { return false; }
    // A turn of the mouse wheel while it is in front, in notches (dy > 0 away from the player);
    // true when it took it.
    virtual bool onWheel(double /*dx*/, double /*dy*/) { return false; }
    // A named notice from a service to the screen on show (for example "adbarready": fresh
    // content is in a cache); screens that care override it.
    virtual void onEvent(const std::string& /*name*/) {}

private:
    friend class SceneManager;
    std::shared_ptr<Group> view_;
    std::string name_;
};

enum class SceneEffect { None, CrossFade };

struct SceneChange {
    SceneEffect effect = SceneEffect::None;
    double time = 0;  // ms of the effect
    std::any params;
};

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void registerScene(const std::string& name, Factory factory);
    bool hasScene(const std::string& name) const { return factories_.count(name) != 0; }

    // Order: new onCreate, old onExit, the effect, old onDestroy (and its view removed),
    // new onEnter. The new scene is current from the start. False for an unknown name.
    // A change requested during an effect first finishes the running one.
    bool gotoScene(const std::string& name, SceneChange change = {});

    Scene* current() const { return current_.get(); }
    // Gives the named event to the current scene; false when there is none.
    bool dispatchEvent(const std::string& name);
    std::string currentName() const { return current_ ? current_->name() : std::string(); }
    bool transitioning() const { return transition_.active; }

    // The layer that holds scene views, at the bottom of the stage.
    Group& layer() { return *layer_; }

    // Deletes scenes destroyed earlier; the runtime calls it when no scene code is running.
    void collect();
    // Destroyed scenes wait for collect().
    bool hasRetired() const { return !retired_.empty(); }

private:
    void finishTransition();

    Runtime& runtime_;
    std::shared_ptr<Group> layer_;
    std::map<std::string, Factory> factories_;
    std::unique_ptr<Scene> current_;
    std::vector<std::unique_ptr<Scene>> retired_;
    struct Transition {
        bool active = false;
        std::unique_ptr<Scene> outgoing;
        std::any params;
        TweenId fadeIn = 0, fadeOut = 0;
    } transition_;
};

}  // namespace sluice::platform

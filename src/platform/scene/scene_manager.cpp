/*
 * Builds the new scene from its factory and makes it current at once, while transition_ holds the
 * replaced one until the change ends. Each change ends in finishTransition(), whether the fade
 * completes, there is no fade, or another change interrupts it. The replaced scene then waits in
 * retired_ until collect() deletes it.
 */
#include "platform/scene/scene_manager.h"

#include "platform/runtime/runtime.h"

namespace sluice::platform {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
    layer_ = std::make_shared<Group>();
    layer_->id = "scenes";
    runtime_.stage().insert(0, layer_);
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

bool SceneManager::gotoScene(const std::string& name, SceneChange change) {
    auto f = factories_.find(name);
    if (f == factories_.end()) return false;
    // Comes after the name check, so an unknown name leaves a running effect alone.
    if (transition_.active) finishTransition();

    std::unique_ptr<Scene> next = f->second();
    if (!next) return false;
    next->name_ = name;
    next->view_ = std::make_shared<Group>();
    next->view_->id = name;
    layer_->insert(next->view_);

    std::unique_ptr<Scene> previous = std::move(current_);
    current_ = std::move(next);
    Scene* incoming = current_.get();
    // The view is already in the layer and current() already returns this scene, so onCreate can
    // use both.
    incoming->onCreate(change.params);
    if (previous) previous->onExit();

    transition_.active = true;
    transition_.outgoing = std::move(previous);
    transition_.params = change.params;

    if (change.effect == SceneEffect::CrossFade && change.time > 0) {
        incoming->view().alpha = 0;
        TweenParams in;
        in.time = change.time;
        in.values = {{TweenProperty::Alpha, 1}};
        // Only the fade-in reports completion, so the pair of tweens ends the change once.
        in.onComplete = [this](DisplayObject&) { finishTransition(); };
        transition_.fadeIn = runtime_.tweens().to(&incoming->view(), std::move(in), runtime_.now());
        if (transition_.outgoing) {
            TweenParams out;
            out.time = change.time;
            out.values = {{TweenProperty::Alpha, 0}};
            transition_.fadeOut = runtime_.tweens().to(&transition_.outgoing->view(), std::move(out), runtime_.now());
        }
    } else {
        finishTransition();
    }
    return true;
}

void SceneManager::finishTransition() {
    if (!transition_.active) return;
    transition_.active = false;
    runtime_.tweens().cancel(transition_.fadeIn);
    runtime_.tweens().cancel(transition_.fadeOut);
    // An interrupted fade-in leaves the alpha partway.
    if (current_) current_->view().alpha = 1;
    // Moved to locals first, because a hook below may call gotoScene() and refill transition_.
    std::unique_ptr<Scene> old = std::move(transition_.outgoing);
    std::any params = std::move(transition_.params);
    if (old) {
        old->onDestroy();
        old->view().removeSelf();
        // The old scene may be the caller of gotoScene: delete it once its code has returned.
        retired_.push_back(std::move(old));
    }
    if (current_) current_->onEnter(params);
}

bool SceneManager::dispatchEvent(const std::string& name) {
    if (!current_) return false;
    current_->onEvent(name);
    return true;
}

void SceneManager::collect() { retired_.clear(); }

}  // namespace sluice::platform

/*
 * Takes popups from their factory to their destruction, with status_ as the gate that admits one
 * show or hide at a time. show loads the scene, adds the backdrop, tells popup and screen, starts
 * the entrance and opens the gate again before the entrance has played. hide normally keeps the
 * gate shut until the exit tween or timer leads to finishHide. Callbacks left with the runtime
 * carry the generation_ they were made under and do nothing once reset has raised it.
 */
#include "common/popup/mgr_popup.h"

#include "common/log/log.h"
#include "common/popup/pop_input.h"
#include "common/popup/popup_effects.h"
#include "common/toolkit/safe_call.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace sluice {

using platform::Runtime;
using platform::TweenParams;

namespace {

// A popup's code runs guarded: what it throws is logged and the manager goes on.
template <class Fn>
void deliver(const char* operation, Fn&& fn) {
    safe_call(std::string("mgr_popup ") + operation, {}, std::forward<Fn>(fn));
}

platform::Scene* currentScreen() {
    Runtime* rt = Runtime::current();
    return rt ? rt->scenes().current() : nullptr;
}

}  // namespace

void MgrPopup::init() {
    if (Runtime* rt = Runtime::current()) {
        W_ = rt->contentWidth();
        H_ = rt->contentHeight();
    }
    // A factory registered under this name before init is kept; the common one only fills a gap.
    if (!hasPopup(POP_INPUT_NAME)) registerPopInput(*this);
    initialised_ = true;
}

void MgrPopup::ensureInit() {
    if (!initialised_) init();
}

void MgrPopup::registerPopup(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

std::unique_ptr<DlgScene> MgrPopup::newDlgScene() { return std::make_unique<DlgScene>(); }

DlgScene* MgrPopup::loaded(const std::string& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.get();
}

// The map is ordered by name, so all of it is searched for the highest loadOrder_. A popup playing
// its exit still counts, as it stays in loaded_ until finishHide.
DlgScene* MgrPopup::topmost() const {
    DlgScene* front = nullptr;
    for (const auto& [name, scene] : loaded_) {
        if (!front || scene->loadOrder_ > front->loadOrder_) front = scene.get();
    }
    return front;
}

// The name alone is not enough: a newer popup may have been loaded under it since. Comparing
// addresses tells the two apart, and the shared_ptr returned lets the caller keep the scene alive.
std::shared_ptr<DlgScene> MgrPopup::find(const DlgScene& scene) const {
    auto it = loaded_.find(scene.sceneName());
    return it != loaded_.end() && it->second.get() == &scene ? it->second : nullptr;
}

// ---- loading ----

DlgScene* MgrPopup::loadScene(const std::string& name, const std::any& params) {
    ensureInit();
    log.debug("mgr_popup load ", name);
    // A popup already loaded gets no second onCreate, and params goes unused.
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();

    // The failures share one log entry. This text stands for an unknown name or an empty factory;
    // keepMessage replaces it with the message of a factory that failed, and a factory that
    // returns null gets a text of its own.
    std::string loadError = "no popup of that name";
    std::unique_ptr<DlgScene> made;
    if (auto f = factories_.find(name); f != factories_.end() && f->second) {
        // Called through a copy, so a factory that registers its own name again while it runs does
        // not destroy the function being executed.
        auto factory = f->second;
        const FailureSink keepMessage = [&loadError](std::string_view, std::string_view message) {
            loadError = std::string(message);
        };
        auto result = guardedCall("mgr_popup load " + name, {}, keepMessage, [&factory] { return factory(); });
        if (result && *result) made = std::move(*result);
        else if (result) loadError = "the popup module made no scene";
    }
    if (!made) {
        log.error("Failed to load scene '" + name + "' - Please check if the file exists and it is correct.", loadError);
        return nullptr;
    }

    std::shared_ptr<DlgScene> scene = std::move(made);
    if (Runtime* rt = Runtime::current()) rt->stage().insert(scene->group_);
    scene->sceneName_ = name;
    // The dialog's group carries the popup's name, so a dump of the display tree tells which
    // popup is up.
    scene->group_->id = name;
    scene->loadOrder_ = ++loadCount_;
    // Entered before onCreate runs, so the popup's own code can already find itself by name or
    // unload itself. An onCreate that throws is only logged, and the popup stays loaded.
    loaded_[name] = scene;
    deliver("onCreate", [&] { scene->onCreate(params); });
    return scene.get();
}

void MgrPopup::unloadScene(const std::string& name) {
    log.debug("mgr_popup unloadScene ", name);
    auto it = loaded_.find(name);
    if (it == loaded_.end()) return;
    std::shared_ptr<DlgScene> scene = it->second;
    // Erased before destroy calls onDestroy, so an unloadScene of the same name from in there does
    // not reach this scene again. The copy taken above keeps it alive meanwhile.
    loaded_.erase(it);
    // A popup taken down in the middle of its exit ends that exit: the manager is free again.
    if (hiding_.scene.lock() == scene) {
        if (Runtime* rt = Runtime::current()) {
            rt->cancelTimer(hiding_.timer);
            rt->tweens().cancel(hiding_.viewTween);
            rt->tweens().cancel(hiding_.bgTween);
        }
        // With its timer and tweens cancelled, finishHide does not follow: the popup goes straight
        // to onDestroy without onDidExit, and the screen gets no onOverlayEnded.
        hiding_ = {};
        status_ = OperateStatus::Idle;
    }
    destroy(scene);
}

void MgrPopup::destroy(const std::shared_ptr<DlgScene>& scene) {
    cancelEntrance(*scene);
    deliver("onDestroy", [&] { scene->onDestroy(); });
    scene->group_->removeSelf();
    // The popup may be what called us (a button handler of its own): free it on the next frame.
    retired_.push_back(scene);
    if (Runtime* rt = Runtime::current()) {
        // reset empties retired_ itself. Without this check, a callback from before the reset
        // could free popups retired after it too early.
        const uint64_t generation = generation_;
        rt->performWithDelay(0, [this, generation] {
            if (generation == generation_) retired_.clear();
        });
    }
}

// ---- showing ----

bool MgrPopup::show(const std::string& name, ShowOptions options) {
    if (status_ != OperateStatus::Idle) {
        log.error("mgr_popup is busy.");
        return false;
    }
    // Until show opens the gate again, a show or hide called from onCreate, onWillEnter or
    // onOverlayBegan is refused. unloadScene does not look at status_ and still works there.
    status_ = OperateStatus::Showing;
    ensureInit();
    options.time = effectTime(options.time);
    options.bgalpha = backdropAlpha(options.bgalpha);
    if (!options.transition) options.transition = platform::easing::linear;

    DlgScene* raw = loadScene(name, options.params);
    if (!raw) {
        status_ = OperateStatus::Idle;
        return false;
    }
    // Trades the raw pointer for a shared one, which keeps the scene alive through the callbacks
    // below even if one of them unloads it.
    std::shared_ptr<DlgScene> scene = find(*raw);
    if (!scene) {  // its onCreate took it down again
        status_ = OperateStatus::Idle;
        return false;
    }
    if (options.isModal) addBackdrop(*scene, options.isHidebg ? HIDDEN_BG_ALPHA : options.bgalpha);
    deliver("onWillEnter", [&] { scene->onWillEnter(options.params); });
    if (platform::Scene* screen = currentScreen()) deliver("onOverlayBegan", [&] { screen->onOverlayBegan(name); });
    startEntrance(scene, options);
    status_ = OperateStatus::Idle;
    return true;
}

void MgrPopup::addBackdrop(DlgScene& scene, double alpha) {
    // Nearly or fully transparent, it still takes every touch and tap: nothing under the popup
    // may react while it is up.
    platform::addTouchBlocker(scene.bg(), W_, H_, alpha)->id = "modal";
}

// Puts the view at the effect's start values and tweens it to rest, with onEnter at the end. An
// entrance still running is cancelled first, since a loaded popup can be shown again. Without a
// runtime there is no entrance and no onEnter.
void MgrPopup::startEntrance(const std::shared_ptr<DlgScene>& scene, const ShowOptions& options) {
    cancelEntrance(*scene);
    Runtime* rt = Runtime::current();
    if (!rt) return;
    std::weak_ptr<DlgScene> weak = scene;
    const uint64_t generation = generation_;
    // The caller's options are gone by the time enter runs, so it carries its own copy of the
    // params.
    std::any params = options.params;
    auto enter = [this, weak, generation, params] {
        auto s = weak.lock();
        if (!s || generation != generation_) return;
        s->entranceTimer_ = s->entranceViewTween_ = s->entranceBgTween_ = 0;
        deliver("onEnter", [&] { s->onEnter(params); });
    };

    PopupEffect effect;
    if (findPopupEffect(options.effect, W_, H_, effect)) {
        platform::Group& view = scene->view();
        TweenParams toRest;
        toRest.time = options.time;
        toRest.easing = options.transition;
        for (const auto& [property, start] : effect.show) {
            platform::setProperty(view, property, start);
            toRest.values.emplace_back(property, restingValue(property));
        }
        toRest.onComplete = [enter](platform::DisplayObject&) { enter(); };
        scene->entranceViewTween_ = rt->tweens().to(&view, std::move(toRest), rt->now());

        platform::Group& bg = scene->bg();
        TweenParams fadeIn;
        fadeIn.time = options.time;
        fadeIn.easing = options.transition;
        // The target is read before the next line overwrites it: a bg at alpha 1 drops to 0.01 and
        // fades back to 1. In the opposite order it would stay at 0.01.
        fadeIn.values = {{platform::TweenProperty::Alpha, bg.alpha}};
        bg.alpha = HIDDEN_BG_ALPHA;
        scene->entranceBgTween_ = rt->tweens().to(&bg, std::move(fadeIn), rt->now());
        // An id of 0 means that no view tween will call enter, so the timer below has to.
        if (scene->entranceViewTween_) return;
    }
    // Even without an effect onEnter waits for the timer. By then show has returned and status_ is
    // Idle, so onEnter may itself show or hide a popup.
    scene->entranceTimer_ = rt->performWithDelay(NO_EFFECT_DELAY, enter);
}

void MgrPopup::cancelEntrance(DlgScene& scene) {
    if (Runtime* rt = Runtime::current()) {
        rt->cancelTimer(scene.entranceTimer_);
        rt->tweens().cancel(scene.entranceViewTween_);
        rt->tweens().cancel(scene.entranceBgTween_);
    }
    scene.entranceTimer_ = scene.entranceViewTween_ = scene.entranceBgTween_ = 0;
}

// ---- hiding ----

bool MgrPopup::hide(DlgScene& target, HideOptions options) {
    if (status_ != OperateStatus::Idle) {
        log.error("mgr_popup is busy.");
        return false;
    }
    if (target.sceneName().empty()) return false;
    // Only a popup that is up can go: not one it never loaded, not one already on its way out.
    std::shared_ptr<DlgScene> scene = find(target);
    if (!scene) return false;
    status_ = OperateStatus::Hiding;
    options.time = effectTime(options.time);
    if (!options.transition) options.transition = platform::easing::linear;

    // An entrance still running ends here; the popup never reaches onEnter.
    cancelEntrance(*scene);
    deliver("onExit", [&] { scene->onExit(); });
    if (find(target) != scene || status_ != OperateStatus::Hiding) return true;  // its onExit took it down

    Runtime* rt = Runtime::current();
    // Records whose exit this is, so that unloadScene can recognise the popup and cancel the timer
    // and tweens whose ids are filled in below.
    hiding_ = Hiding{scene};
    const uint64_t generation = generation_;
    std::weak_ptr<DlgScene> weak = scene;
    // Does nothing when the scene has been freed, when reset has run since, or when this exit is
    // no longer the one in progress.
    auto done = [this, weak, generation] {
        auto s = weak.lock();
        if (!s || generation != generation_ || hiding_.scene.lock() != s) return;
        finishHide(s);
    };
    // With no runtime to play an effect or to wait in, the whole exit ends inside this call.
    if (!rt) {
        done();
        return true;
    }
    PopupEffect effect;
    if (findPopupEffect(options.effect, W_, H_, effect)) {
        TweenParams out;
        out.time = options.time;
        out.easing = options.transition;
        // Only end values are given, so an exit that cuts an entrance short starts from where the
        // view stands, without a jump.
        out.values = effect.hide;
        out.onComplete = [done](platform::DisplayObject&) { done(); };
        hiding_.viewTween = rt->tweens().to(&scene->view(), std::move(out), rt->now());

        TweenParams fadeOut;
        fadeOut.time = options.time;
        fadeOut.easing = options.transition;
        fadeOut.values = {{platform::TweenProperty::Alpha, HIDDEN_BG_ALPHA}};
        hiding_.bgTween = rt->tweens().to(&scene->bg(), std::move(fadeOut), rt->now());
        // Whether the tween or the timer ends the exit, status_ stays Hiding until then, so other
        // shows and hides are refused for as long as it lasts.
        if (hiding_.viewTween) return true;
    }
    hiding_.timer = rt->performWithDelay(NO_EFFECT_DELAY, done);
    return true;
}

void MgrPopup::finishHide(const std::shared_ptr<DlgScene>& scene) {
    // The gate opens before the callbacks below: with status_ still Hiding, a show from onDidExit
    // or onOverlayEnded would be refused as busy.
    hiding_ = {};
    status_ = OperateStatus::Idle;
    // Out of the loaded popups before anyone hears of it, so onDidExit and onOverlayEnded may
    // show the same popup again and get a fresh one, which the unload below leaves alone.
    if (find(*scene) == scene) loaded_.erase(scene->sceneName());
    const std::string name = scene->sceneName();
    deliver("onDidExit", [&] { scene->onDidExit(); });
    if (platform::Scene* screen = currentScreen()) deliver("onOverlayEnded", [&] { screen->onOverlayEnded(name); });
    log.debug("mgr_popup unloadScene ", name);
    destroy(scene);
}

// Timers and tweens are not cancelled here; raising generation_ is what makes their callbacks do
// nothing. The popups are let go at once, not on the next frame as in destroy, so this must not be
// called from a popup's own code. loadCount_ runs on, which does no harm, as only the order of its
// numbers matters.
void MgrPopup::reset() {
    ++generation_;
    for (auto& [name, scene] : loaded_) scene->group_->removeSelf();
    loaded_.clear();
    retired_.clear();
    factories_.clear();
    status_ = OperateStatus::Idle;
    hiding_ = {};
    initialised_ = false;
    W_ = H_ = 0;
}

}  // namespace sluice

/*
 * Turns clock time into frames. A frame moves the clock, then runs queued tasks, timers, frame
 * listeners, tweens and sprites, and last lets the scene manager delete retired scenes. Listeners
 * and timers draw ids from one rising counter, so walking their maps follows creation order.
 * Callbacks may add or remove entries during a pass, so the passes work from copies or look
 * entries up again. hasWorkAt() has to cover the reasons a frame matters, because advance() may
 * skip the frames it rejects.
 */
#include "platform/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/alert/alert_manager.h"
#include "platform/display/sprite.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"

namespace sluice::platform {
namespace {
// Live runtimes, oldest first; the newest is current. Never freed, so a runtime that outlives
// static destruction still finds it.
std::vector<Runtime*>& liveRuntimes() {
    static auto* live = new std::vector<Runtime*>();
    return *live;
}
}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(options), background_(std::make_unique<BackgroundWork>(queue_)) {
    // Made before the managers: the scene manager's constructor already inserts its layer into
    // stage().
    stage_ = std::make_shared<Group>();
    stage_->id = "stage";
    overlay_ = std::make_shared<Group>();
    overlay_->id = "overlay";
    tweens_ = std::make_unique<TweenManager>();
    touches_ = std::make_unique<TouchDispatcher>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    alerts_ = std::make_unique<AlertManager>(*this);
    keyboard_ = std::make_unique<KeyboardFocus>();
    liveRuntimes().push_back(this);
}

Runtime::~Runtime() {
    // Scenes may still hold tweens and timers; let them go before the rest.
    scenes_.reset();
    // The runtime leaves the live list only after this, so current() can still find it while the
    // children go.
    stage_->removeChildren();
    overlay_->removeChildren();
    std::erase(liveRuntimes(), this);
}

Runtime* Runtime::current() {
    const auto& live = liveRuntimes();
    return live.empty() ? nullptr : live.back();
}

int64_t Runtime::clockSeconds() const {
    return options_.epochSeconds + static_cast<int64_t>(std::floor(now_ / 1000.0));
}

int64_t Runtime::currentClockSeconds() {
    const Runtime* rt = current();
    return rt ? rt->clockSeconds() : 0;
}

void Runtime::advance(double ms) {
    const double target = now_ + std::max(0.0, ms);
    // The margin absorbs rounding in multiples of 1000/30. From a fresh start, advance(100) covers
    // four frames, at 0, 33.3, 66.7 and 100 ms.
    while (nextFrame_ <= target + 1e-9) {
        if (skipIdleFrames_ && !hasWorkAt(nextFrame_)) {
            // The clock moves exactly as if the frame had run and done nothing.
            stepClockTo(nextFrame_);
            continue;
        }
        runFrameAt(nextFrame_);
    }
    // The target may lie between two frames; nextFrame_ keeps its place on the grid for the next
    // call.
    now_ = target;
}

bool Runtime::timerDue(double now) const {
    for (const auto& [id, t] : timers_) {
        if (t.due <= now + 1e-9) return true;
    }
    return false;
}

bool Runtime::hasWorkAt(double t) const {
    // A time already past is judged as now_, since stepClockTo() would not move the clock back to
    // it.
    const double at = std::max(now_, t);
    if (queue_.pending() > 0 || scenes_->hasRetired() || timerDue(at) || tweens_->hasWorkAt(at)) return true;
    for (const auto& [id, l] : frameListeners_) {
        // A listener whose owner went needs the frame that drops it.
        if (l.wantsFrames || (l.owned && !alive(l.owner))) return true;
    }
    for (const auto& w : sprites_) {
        const Sprite* s = alive(w);
        if (s && s->isPlaying()) return true;
    }
    return false;
}

double Runtime::nextWorkTime() const {
    // Work that waits for no set time is caught here; what remains is the earliest tween step or
    // timer.
    if (hasWorkAt(now_)) return now_;
    double next = tweens_->nextWorkTime();
    for (const auto& [id, t] : timers_) next = std::min(next, t.due);
    return next;
}

void Runtime::stepClockTo(double t) {
    now_ = std::max(now_, t);
    ++frame_;
    // Multiplying the frame number keeps rounding errors from adding up over a long run.
    nextFrame_ = static_cast<double>(frame_) * kFrameMs;
    // When real time outruns the frame count, the grid is left behind: the third frame run at 500
    // ms would give 100, so the next one is set to 533.3.
    if (nextFrame_ <= now_) nextFrame_ = now_ + kFrameMs;
}

void Runtime::runFrameAt(double t) {
    stepClockTo(t);
    ++framesRun_;

    // Tasks go before timers, so a timer with no delay made by a task still fires in this frame.
    queue_.drain();
    runTimers();

    const FrameEvent event{now_, frame_};
    // Listeners added during this frame start with the next one.
    std::vector<ListenerId> ids;
    ids.reserve(frameListeners_.size());
    for (const auto& kv : frameListeners_) ids.push_back(kv.first);
    for (ListenerId id : ids) {
        auto it = frameListeners_.find(id);
        // A listener called earlier in this pass may have removed this one.
        if (it == frameListeners_.end()) continue;
        if (it->second.owned && !alive(it->second.owner)) {
            frameListeners_.erase(it);
            continue;
        }
        // A copy, because a listener that removes itself would otherwise destroy the function
        // while it runs.
        auto fn = it->second.fn;
        fn(event);
    }

    tweens_->update(now_);

    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) { return !alive(w); });
    // A copy, so an animate() call during an update can grow sprites_ without invalidating the
    // loop.
    auto sprites = sprites_;
    for (auto& w : sprites) {
        if (Sprite* s = alive(w)) s->update(now_);
    }
    scenes_->collect();
}

ListenerId Runtime::addFrameListener(std::function<void(const FrameEvent&)> fn, DisplayRef owner, bool wantsFrames) {
    const ListenerId id = nextId_++;
    // Recorded now, because later an owner that was never given looks the same as one that has
    // gone.
    const bool owned = !owner.expired();
    frameListeners_[id] = FrameListener{std::move(fn), std::move(owner), owned, wantsFrames};
    return id;
}

void Runtime::setWantsFrames(ListenerId id, bool wantsFrames) {
    if (auto it = frameListeners_.find(id); it != frameListeners_.end()) it->second.wantsFrames = wantsFrames;
}

void Runtime::removeFrameListener(ListenerId id) { frameListeners_.erase(id); }

TimerId Runtime::performWithDelay(double delayMs, std::function<void()> fn, int iterations, DisplayRef owner) {
    const TimerId id = nextId_++;
    const bool owned = !owner.expired();
    const double delay = std::max(0.0, delayMs);
    // A negative count becomes 0, which repeats until cancelled.
    timers_[id] = Timer{now_ + delay, delay, std::max(0, iterations), std::move(fn), std::move(owner), owned};
    return id;
}

void Runtime::cancelTimer(TimerId id) { timers_.erase(id); }

void Runtime::runTimers() {
    // Due timers run in the order of their due time, then of their creation. Timers made while
    // this runs wait for the next frame, so a timer that schedules itself cannot loop here.
    const TimerId firstNew = nextId_;
    while (true) {
        TimerId best = 0;
        double bestDue = 0;
        for (const auto& [id, t] : timers_) {
            // Ids rise along the map, so everything from here on is new too.
            if (id >= firstNew) break;
            // The strict comparison leaves equal due times to the lower id, the timer made first.
            if (t.due <= now_ + 1e-9 && (best == 0 || t.due < bestDue)) {
                best = id;
                bestDue = t.due;
            }
        }
        if (best == 0) return;
        auto it = timers_.find(best);
        Timer& t = it->second;
        if (t.owned && !alive(t.owner)) {
            timers_.erase(it);
            continue;
        }
        auto fn = t.fn;
        if (t.remaining == 1) {
            // Erased before its function runs, so timerPending() is already false inside the last
            // call.
            timers_.erase(it);
        } else {
            if (t.remaining > 1) --t.remaining;
            // A repeating timer fires at most once per frame.
            t.due = std::max(t.due + std::max(t.delay, 1.0), now_ + 1e-6);
        }
        if (fn) fn();
    }
}

void Runtime::animate(const std::shared_ptr<Sprite>& sprite) {
    for (auto& w : sprites_) {
        // A sprite listed twice would be updated twice a frame.
        if (w.lock() == sprite) return;
    }
    sprites_.push_back(sprite);
}

}  // namespace sluice::platform

#pragma once
// The event thread's heart: the clock, 30 frames a second, frame listeners, timers, tweens,
// touch dispatch, scenes and the queue of completions from worker threads. Window mode drives it
// from real time; headless mode from a virtual clock that tests and scripts advance.
//
// A frame has work when something on the clock would change in it: a frame listener that wants
// frames, a tween that animates, a playing sprite, a queued completion, or a timer or tween step
// that falls due. Frames without work may be skipped: the window sleeps through them, and
// headless runs can skip them too (setSkipIdleFrames), which changes nothing that is drawn.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/group.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/main_queue.h"

namespace sluice::platform {

class TweenManager;
class TouchDispatcher;
class SceneManager;
class Sprite;
class AlertManager;
class KeyboardFocus;

struct FrameEvent {
    double time = 0;     // ms since the runtime started
    uint64_t frame = 0;  // frames of the clock so far, this one included (skipped ones count)
};

using ListenerId = uint64_t;
using TimerId = uint64_t;

struct RuntimeOptions {
    double contentWidth = 640;
    double contentHeight = 960;
    // Wall clock in whole seconds at time 0; the virtual clock counts on from it.
    int64_t epochSeconds = 0;
    bool virtualClock = true;
};

class Runtime {
public:
    static constexpr double kFrameRate = 30;
    static constexpr double kFrameMs = 1000.0 / kFrameRate;

    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (the last one made that still lives); nullptr when none.
    static Runtime* current();

    double contentWidth() const { return options_.contentWidth; }
    double contentHeight() const { return options_.contentHeight; }

    // The screen's root: scenes, popups and everything the game shows.
    Group& stage() { return *stage_; }
    // Above the stage: native text fields and alerts, drawn last and hit first.
    Group& overlay() { return *overlay_; }

    // Milliseconds since the start, on the virtual or real clock.
    double now() const { return now_; }
    // Wall clock in whole seconds, from the same clock.
    int64_t clockSeconds() const;
    // clockSeconds of the current runtime; 0 when there is none.
    static int64_t currentClockSeconds();
    // Frames of the clock so far, run or skipped.
    uint64_t frameCount() const { return frame_; }

    // Headless: runs the frames that fall within the next ms milliseconds, one by one (those
    // without work only move the clock on, when idle frames are skipped).
    void advance(double ms);
    // Runs one frame at clock time t (ms); the window loop calls it from real time.
    void runFrameAt(double t);
    void setSkipIdleFrames(bool skip) { skipIdleFrames_ = skip; }

    // True when a frame at clock time t would have work.
    bool hasWorkAt(double t) const;
    // The clock time from which frames have work: now() or earlier when the next frame has,
    // infinity when nothing waits on the clock.
    double nextWorkTime() const;
    uint64_t framesRun() const { return framesRun_; }

    // Called at the start of every frame that runs; an owner that is removed drops its listener.
    // A listener that wants frames keeps them coming (the window does not sleep while it is
    // registered); one that does not runs only on frames that run for other reasons, and must
    // then change nothing that is drawn unless something else changed first.
    ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn, DisplayRef owner = {}, bool wantsFrames = true);
    void setWantsFrames(ListenerId id, bool wantsFrames);
    void removeFrameListener(ListenerId id);

    // Runs fn after delay ms (on the first frame at or after that time; a timer made by a timer
    // waits at least for the next frame); iterations 0 repeats until cancelled. An owner that is
    // removed cancels the timer.
    TimerId performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1, DisplayRef owner = {});
    void cancelTimer(TimerId id);
    bool timerPending(TimerId id) const { return timers_.count(id) != 0; }

    void animate(const std::shared_ptr<Sprite>& sprite);

    MainQueue& mainQueue() { return queue_; }
    // Jobs off the event thread, their results delivered through the main queue.
    BackgroundWork& background() { return *background_; }
    TweenManager& tweens() { return *tweens_; }
    TouchDispatcher& touches() { return *touches_; }
    SceneManager& scenes() { return *scenes_; }
    AlertManager& alerts() { return *alerts_; }
    KeyboardFocus& keyboard() { return *keyboard_; }

private:
    // The clock to the frame at t (never back), and the next frame's time after it.
    void stepClockTo(double t);
    void runTimers();
    bool timerDue(double now) const;

    RuntimeOptions options_;
    std::shared_ptr<Group> stage_;
    std::shared_ptr<Group> overlay_;
    double now_ = 0;
    double nextFrame_ = 0;
    uint64_t frame_ = 0;
    uint64_t framesRun_ = 0;
    bool skipIdleFrames_ = false;
    MainQueue queue_;
    // After the queue: the worker it feeds stops first.
    std::unique_ptr<BackgroundWork> background_;

    struct FrameListener {
        std::function<void(const FrameEvent&)> fn;
        DisplayRef owner;
        bool owned = false;
        bool wantsFrames = true;
    };
    std::map<ListenerId, FrameListener> frameListeners_;
    struct Timer {
        double due = 0;
        double delay = 0;
        int remaining = 1;  // 0 forever
        std::function<void()> fn;
        DisplayRef owner;
        bool owned = false;
    };
    std::map<TimerId, Timer> timers_;
    uint64_t nextId_ = 1;
    std::vector<std::weak_ptr<Sprite>> sprites_;

    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<AlertManager> alerts_;
    std::unique_ptr<KeyboardFocus> keyboard_;
};

}  // namespace sluice::platform

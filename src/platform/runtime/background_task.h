#pragma once
// Work off the event thread, such as a long search, with its result handed back on the event
// thread. The desktop build runs the work on a thread of its own; the browser build has no
// threads and runs it on the event thread at the next drain of the main queue.
//
//   auto result = std::make_shared<Answer>();
//   task_ = BackgroundTask::start(rt.mainQueue(),
//                                 [result](const std::atomic<bool>& stop) { *result = search(stop); },
//                                 [this, result] { show(*result); });

#include <atomic>
#include <functional>
#include <memory>

#include "platform/runtime/main_queue.h"

namespace sluice::platform {

class BackgroundTask {
public:
    using Work = std::function<void(const std::atomic<bool>& stop)>;

    // Starts work; done runs on the event thread, at a drain of queue after work has returned,
    // unless the task has been cancelled or destroyed by then. work should return soon once stop
    // reads true. An exception from work is swallowed; done still runs.
    static std::unique_ptr<BackgroundTask> start(MainQueue& queue, Work work, std::function<void()> done);

    // Cancels, and waits for the work to return: nothing it uses outlives the task.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Raises stop, and done will not run. Event thread only.
    void cancel();
    // True until done has run or the task was cancelled.
    bool pending() const;

    // Blocks until the work of every task started so far has returned; their done callbacks then
    // wait in their queues. For scripts and tests, which must not wait on a clock.
    static void waitForAll();

    struct State;

private:
    explicit BackgroundTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace sluice::platform

#pragma once
// Hands work from worker threads (downloads, audio completions) to the one event thread.

#include <deque>
#include <functional>
#include <mutex>

namespace sluice::platform {

class MainQueue {
public:
    using Task = std::function<void()>;

    // Thread-safe: queue a task for the event thread, and wake it. Never runs it directly.
    void post(Task task);
    // Called after every post, on the posting thread: the window loop wakes up from its sleep.
    // Set it before any worker thread posts.
    void setWakeup(std::function<void()> wakeup);

    // Event thread only: runs every task queued so far, in order. Tasks posted while draining
    // run on the next drain, so a task that re-posts itself cannot starve the frame.
    void drain();

    // Number of tasks waiting (for tests).
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    std::function<void()> wakeup_;
};

}  // namespace sluice::platform

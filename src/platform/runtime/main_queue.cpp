/*
 * Any thread appends under the mutex; the event thread swaps the deque out and runs the batch with
 * the mutex released, so tasks can post again.
 */
#include "platform/runtime/main_queue.h"

namespace sluice::platform {

void MainQueue::post(Task task) {
    std::function<void()> wakeup;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wakeup = wakeup_;
    }
    // Called unlocked, on a copy, so a wakeup that uses this queue cannot deadlock.
    if (wakeup) wakeup();
}

void MainQueue::setWakeup(std::function<void()> wakeup) {
    std::lock_guard lock(mutex_);
    wakeup_ = std::move(wakeup);
}

void MainQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        if (task) task();
    }
}

size_t MainQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace sluice::platform

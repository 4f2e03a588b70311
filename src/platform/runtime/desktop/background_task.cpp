#include "platform/runtime/background_task.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace sluice::platform {
namespace {

// Tasks whose work has not returned yet, for waitForAll.
std::mutex busyMutex;
std::condition_variable busyChanged;
int busyTasks = 0;

}  // namespace

struct BackgroundTask::State {
    std::atomic<bool> stop{false};
    bool finished = false;  // event thread: done ran or the task was cancelled
    std::thread worker;
};

std::unique_ptr<BackgroundTask> BackgroundTask::start(MainQueue& queue, Work work, std::function<void()> done) {
    auto state = std::make_shared<State>();
    {
        std::lock_guard lock(busyMutex);
        ++busyTasks;
    }
    // The worker holds the state weakly through the task's lifetime only: the task joins it.
    State* raw = state.get();
    std::weak_ptr<State> weak = state;
    state->worker = std::thread([raw, weak, &queue, work = std::move(work), done = std::move(done)]() mutable {
        try {
            work(raw->stop);
        } catch (...) {
        }
        // The task is alive while this thread runs (its destructor joins), so the queue is too.
        queue.post([weak, done = std::move(done)] {
            const auto state = weak.lock();
            if (!state || state->finished) return;
            state->finished = true;
            if (done) done();
        });
        std::lock_guard lock(busyMutex);
        --busyTasks;
        busyChanged.notify_all();
    });
    return std::unique_ptr<BackgroundTask>(new BackgroundTask(std::move(state)));
}

BackgroundTask::~BackgroundTask() {
    cancel();
    if (state_->worker.joinable()) state_->worker.join();
}

void BackgroundTask::cancel() {
    state_->finished = true;
    state_->stop = true;
}

bool BackgroundTask::pending() const { return !state_->finished; }

void BackgroundTask::waitForAll() {
    std::unique_lock lock(busyMutex);
    busyChanged.wait(lock, [] { return busyTasks == 0; });
}

}  // namespace sluice::platform

#include "platform/runtime/background_task.h"

namespace sluice::platform {

// The page has no threads: the work runs on the event thread at the next drain, so the frame
// that started it is drawn first.
struct BackgroundTask::State {
    std::atomic<bool> stop{false};
    bool finished = false;
};

std::unique_ptr<BackgroundTask> BackgroundTask::start(MainQueue& queue, Work work, std::function<void()> done) {
    auto state = std::make_shared<State>();
    std::weak_ptr<State> weak = state;
    queue.post([weak, work = std::move(work), done = std::move(done)] {
        const auto state = weak.lock();
        if (!state || state->finished) return;
        try {
            work(state->stop);
        } catch (...) {
        }
        if (state->finished) return;
        state->finished = true;
        if (done) done();
    });
    return std::unique_ptr<BackgroundTask>(new BackgroundTask(std::move(state)));
}

BackgroundTask::~BackgroundTask() { cancel(); }

void BackgroundTask::cancel() {
    state_->finished = true;
    state_->stop = true;
}

bool BackgroundTask::pending() const { return !state_->finished; }

void BackgroundTask::waitForAll() {}

}  // namespace sluice::platform

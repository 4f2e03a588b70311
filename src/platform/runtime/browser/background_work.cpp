// The browser's background work: no threads, so each job runs on the event thread at the next
// frame, its result right after it.

#include "platform/runtime/background_work.h"

namespace sluice::platform {

struct BackgroundWork::Impl {
    explicit Impl(MainQueue& q) : queue(q) {}
    MainQueue& queue;
    std::shared_ptr<int> pending = std::make_shared<int>(0);
};

BackgroundWork::BackgroundWork(MainQueue& queue) : impl_(std::make_unique<Impl>(queue)) {}

BackgroundWork::~BackgroundWork() = default;

void BackgroundWork::run(Job job) {
    if (!job) return;
    ++*impl_->pending;
    // Held weakly: a job still queued when the work goes finds nothing to count.
    std::weak_ptr<int> pending = impl_->pending;
    impl_->queue.post([job = std::move(job), pending] {
        MainQueue::Task result;
        try {
            result = job();
        } catch (...) {
            result = nullptr;
        }
        if (const auto count = pending.lock()) {
            --*count;
            if (result) result();
        }
    });
}

void BackgroundWork::settle() {
    for (int round = 0; round < 1000 && busy(); ++round) impl_->queue.drain();
}

bool BackgroundWork::busy() const { return *impl_->pending > 0; }

}  // namespace sluice::platform

// The desktop's background work: one worker thread, started with the first job.

#include "platform/runtime/background_work.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sluice::platform {

struct BackgroundWork::Impl {
    explicit Impl(MainQueue& q) : queue(q) {}

    void loop() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            MainQueue::Task result;
            try {
                result = job();
            } catch (...) {
                result = nullptr;
            }
            lock.lock();
            // Posted before the job counts as finished, so settle() finds the result queued.
            if (result && !stopping) queue.post(std::move(result));
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }

    MainQueue& queue;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool running = false;
    bool stopping = false;
    std::thread worker;
};

BackgroundWork::BackgroundWork(MainQueue& queue) : impl_(std::make_unique<Impl>(queue)) {}

BackgroundWork::~BackgroundWork() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->jobs.clear();
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

void BackgroundWork::run(Job job) {
    if (!job) return;
    std::lock_guard lock(impl_->mutex);
    impl_->jobs.push_back(std::move(job));
    if (!impl_->worker.joinable()) impl_->worker = std::thread([this] { impl_->loop(); });
    impl_->wake.notify_one();
}

void BackgroundWork::settle() {
    // A result may give another job; a chain longer than this is a loop, not work.
    for (int round = 0; round < 1000; ++round) {
        {
            std::unique_lock lock(impl_->mutex);
            impl_->idle.wait(lock, [this] { return impl_->jobs.empty() && !impl_->running; });
        }
        // The worker is idle, so every result it made is queued: nothing queued, nothing to come.
        // (Asking the worker instead misses a job that a result gave and that ran to its end
        // before the question: its result would be left in the queue.)
        if (impl_->queue.pending() == 0) return;
        impl_->queue.drain();
    }
}

bool BackgroundWork::busy() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->running || !impl_->jobs.empty();
}

}  // namespace sluice::platform

#pragma once
// The thread that runs downloads: one curl multi handle drives every transfer, so several
// downloads overlap without a thread each, and a wake-up ends waits at once for new work,
// cancellation or shutdown.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/downloader.h"

namespace sluice::platform {

class DownloadWorker final : public Downloader {
public:
    // Deliver is called on the worker thread. At most maxConcurrent transfers run at a time;
    // the rest wait in order.
    DownloadWorker(Deliver deliver, std::size_t maxConcurrent);
    // Abandons every transfer (their partial files are deleted) and joins the thread. Nothing
    // is delivered once this has begun.
    ~DownloadWorker() override;
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    bool started() const override { return multi_ != nullptr; }
    void submit(DownloadRequest request) override;
    // Makes the worker look at cancellation flags now rather than at its next wake.
    void wake() override;

private:
    struct Transfer;

    void run();
    void startQueued();
    void dropCancelled();
    std::size_t collectFinished();  // returns how many transfers ended
    void startTransfer(DownloadRequest request);
    void finishTransfer(Transfer& transfer, int curlCode);
    void discard(Transfer& transfer);

    Deliver deliver_;
    std::size_t maxConcurrent_;
    void* multi_ = nullptr;  // CURLM*, kept opaque so curl stays out of this header

    std::mutex mutex_;
    std::deque<DownloadRequest> queued_;
    bool stopping_ = false;

    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> active_;

    std::thread thread_;
};

}  // namespace sluice::platform

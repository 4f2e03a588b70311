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

#include "platform/web/download.h"

namespace sluice::platform {

struct DownloadRequest {
    DownloadId id = 0;
    std::string url;  // already checked to be an http(s) URL
    std::filesystem::path destination;
    DownloadOptions options;
    // Set by the owner to drop the transfer; the worker then neither delivers nor keeps files.
    std::shared_ptr<std::atomic<bool>> cancelled;
};

class DownloadWorker {
public:
    // Called on the worker thread once for every transfer that is not cancelled.
    using Deliver = std::function<void(DownloadId, DownloadResult)>;

    // At most maxConcurrent transfers run at a time; the rest wait in order.
    DownloadWorker(Deliver deliver, std::size_t maxConcurrent);
    // Abandons every transfer (their partial files are deleted) and joins the thread. Nothing
    // is delivered once this has begun.
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // False when the transfer machinery could not be set up; the owner must then fail requests.
    bool started() const { return multi_ != nullptr; }

    // Thread-safe.
    void submit(DownloadRequest request);
    // Thread-safe: makes the worker look at cancellation flags now rather than at its next wake.
    void wake();

private:
    struct Transfer;

    void run();
    void startQueued();
    void dropCancelled();
    std::size_t collectFinished();  // returns how many transfers ended
    void startTransfer(DownloadRequest request);
    void finishTransfer(Transfer& transfer, int curlCode);
    static bool accepted(const Transfer& transfer);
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

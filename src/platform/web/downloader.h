#pragma once
// The machinery that runs the transfers of a Web: curl on a worker thread on the desktop
// (web/curl/), the browser's own requests in the browser build (web/browser/). The build picks
// one; Web sees only this interface.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/web/download.h"

namespace sluice::platform {

struct DownloadRequest {
    DownloadId id = 0;
    std::string url;  // already checked to be an http(s) URL
    std::filesystem::path destination;
    DownloadOptions options;
    // Set by the owner to drop the transfer; the downloader then neither delivers nor keeps files.
    std::shared_ptr<std::atomic<bool>> cancelled;
};

class Downloader {
public:
    // Called once for every transfer that is not cancelled, on whatever thread the back end
    // runs its transfers on: the owner hands the result to the event thread.
    using Deliver = std::function<void(DownloadId, DownloadResult)>;

    virtual ~Downloader() = default;

    // False when the transfer machinery could not be set up; the owner must then fail requests.
    virtual bool started() const = 0;
    // Thread-safe.
    virtual void submit(DownloadRequest request) = 0;
    // Thread-safe: makes the downloader look at cancellation flags now rather than later.
    virtual void wake() = 0;
};

// The build's downloader. At most maxConcurrent transfers run at a time; the rest wait in order.
// Destroying it abandons every transfer (partial files are deleted) and delivers nothing more.
std::unique_ptr<Downloader> createDownloader(Downloader::Deliver deliver, std::size_t maxConcurrent);

}  // namespace sluice::platform

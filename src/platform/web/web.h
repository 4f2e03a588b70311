#pragma once
// Web access of the engine: downloading a URL into a file in the background, and handing a URL
// or a mail link to the user's browser or mail client.
//
// All calls are made on the event thread. Completion callbacks run there too, from
// MainQueue::drain, and never after the Web that started them is gone.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web/download.h"

namespace sluice::platform {

class MainQueue;
class Downloader;

using DownloadCallback = std::function<void(const DownloadResult&)>;

enum class UrlOpenOutcome {
    Recorded,      // headless run: noted, nothing launched
    Launched,      // handed to the desktop's opener
    LaunchFailed,  // accepted, but the desktop could not open it
    Refused,       // not an http, https or mailto URL; nothing launched
};

struct OpenedURL {
    std::string url;
    UrlOpenOutcome outcome = UrlOpenOutcome::Refused;
};

class Web {
public:
    // completions must outlive this object. headless: openURL only records, never launches.
    Web(MainQueue& completions, bool headless);
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Fetches url with GET into destination. The body goes to a hidden file of a name of its own
    // beside it (created exclusively, never through a link), and replaces destination only when
    // complete, on the disk and accepted by options.accept, so a failure leaves the previous
    // file (or none) as it was. The callback runs exactly once, on a later drain of the completion queue,
    // unless the download is cancelled or this object is destroyed first; a URL other than
    // http(s) fails that way too, without any traffic.
    DownloadId download(std::string url, std::filesystem::path destination,
                        DownloadOptions options, DownloadCallback callback);

    // Stops a download and drops its callback; false when the callback has already run (or the
    // id is unknown). A file that was already complete stays in place.
    bool cancel(DownloadId id);

    // Opens an http, https or mailto URL in the user's browser or mail client (recorded only,
    // when headless). True when it was launched or recorded; false when refused or the launch
    // failed. Every call is recorded with its outcome.
    bool openURL(const std::string& url);
    const std::vector<OpenedURL>& openedURLs() const { return opened_; }

    bool headless() const { return headless_; }

private:
    struct Pending {
        DownloadCallback callback;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    // Downloads whose callback is still due, by id. Shared weakly with the queued completions,
    // which find it gone once this object is destroyed.
    using PendingMap = std::unordered_map<DownloadId, Pending>;

    // Queues the completion of id; it runs the callback only while the map still exists and
    // holds id (not destroyed, not cancelled). Safe to call from any thread.
    static void postCompletion(MainQueue& queue, std::weak_ptr<PendingMap> pending, DownloadId id,
                               DownloadResult result);
    Downloader* worker();

    MainQueue& completions_;
    bool headless_;
    DownloadId nextId_ = 1;
    std::shared_ptr<PendingMap> pending_;
    std::vector<OpenedURL> opened_;
    std::unique_ptr<Downloader> worker_;  // started on the first download
};

}  // namespace sluice::platform

/*
 * Runs downloads through a downloader created on demand and hands accepted URLs to the desktop.
 * download enters each request in pending_, then submits or refuses it; a result of either kind
 * comes back through postCompletion, whose queued task looks the id up again before calling
 * anything. Removing the entry is therefore enough to silence a callback: cancel removes one, the
 * destructor lets go of the whole map.
 */
#include "platform/web/web.h"

#include <SDL.h>

#include "platform/runtime/main_queue.h"
#include "platform/web/downloader.h"
#include "platform/web/url_kind.h"

namespace sluice::platform {

namespace {

// Enough for a list and its icons to come in together without a thread per transfer.
constexpr std::size_t kConcurrentDownloads = 4;

}  // namespace

void Web::postCompletion(MainQueue& queue, std::weak_ptr<PendingMap> pending, DownloadId id,
                         DownloadResult result) {
    queue.post([pending = std::move(pending), id, result = std::move(result)] {
        // Holding the map keeps it valid even if the callback destroys the Web.
        const auto map = pending.lock();
        if (!map) return;
        const auto found = map->find(id);
        if (found == map->end()) return;
        // Moved out and erased before the call, so the callback may start or cancel downloads,
        // which changes the map, while it runs. Cancelling its own id from inside answers false.
        auto callback = std::move(found->second.callback);
        map->erase(found);
        if (callback) callback(result);
    });
}

Web::Web(MainQueue& completions, bool headless)
    : completions_(completions), headless_(headless), pending_(std::make_shared<PendingMap>()) {}

Web::~Web() {
    // Joins the worker first, so nothing is posted any more; completions already queued find
    // the map gone.
    worker_.reset();
    pending_.reset();
}

Downloader* Web::worker() {
    // Created by the first download that passes the checks, then kept even when started() is
    // false, so a failed set-up is not tried again.
    if (!worker_) {
        // The downloader may post from its own thread; it must not touch this object, only the queue.
        worker_ = createDownloader(
            [&queue = completions_, pending = std::weak_ptr<PendingMap>(pending_)](
                DownloadId id, DownloadResult result) {
                postCompletion(queue, pending, id, std::move(result));
            },
            kConcurrentDownloads);
    }
    return worker_->started() ? worker_.get() : nullptr;
}

DownloadId Web::download(std::string url, std::filesystem::path destination,
                         DownloadOptions options, DownloadCallback callback) {
    const DownloadId id = nextId_++;
    // The entry goes in before any check because refusals pass through postCompletion too, which
    // runs only callbacks whose id the map holds.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    (*pending_)[id] = Pending{std::move(callback), cancelled};

    DownloadResult refusal;
    refusal.path = destination;
    if (classifyUrl(url) != UrlKind::Web) {
        refusal.failure = DownloadFailure::UnsupportedUrl;
        refusal.error = "only http and https URLs can be downloaded";
    } else if (!destination.has_filename()) {
        refusal.failure = DownloadFailure::File;
        refusal.error = "the destination names no file";
    } else if (Downloader* w = worker()) {
        w->submit(DownloadRequest{id, std::move(url), std::move(destination), options,
                                  std::move(cancelled)});
        return id;
    } else {
        refusal.failure = DownloadFailure::Network;
        refusal.error = "downloads are unavailable";
    }
    // Posted rather than called here, so the caller has the id before its callback runs.
    postCompletion(completions_, pending_, id, std::move(refusal));
    return id;
}

bool Web::cancel(DownloadId id) {
    const auto found = pending_->find(id);
    if (found == pending_->end()) return false;
    // Set before wake, which makes the downloader look at the flags. A result already queued is
    // stopped by the erase instead.
    found->second.cancelled->store(true);
    pending_->erase(found);
    if (worker_) worker_->wake();
    return true;
}

bool Web::openURL(const std::string& url) {
    const UrlKind kind = classifyUrl(url);
    UrlOpenOutcome outcome = UrlOpenOutcome::Refused;
    if (kind == UrlKind::Web || kind == UrlKind::Mail) {
        if (headless_) {
            outcome = UrlOpenOutcome::Recorded;
        } else {
            // SDL_OpenURL returns 0 on success, which means the URL was handed over, not that a
            // page opened.
            outcome = SDL_OpenURL(url.c_str()) == 0 ? UrlOpenOutcome::Launched
                                                     : UrlOpenOutcome::LaunchFailed;
        }
    }
    opened_.push_back(OpenedURL{url, outcome});
    return outcome == UrlOpenOutcome::Recorded || outcome == UrlOpenOutcome::Launched;
}

}  // namespace sluice::platform

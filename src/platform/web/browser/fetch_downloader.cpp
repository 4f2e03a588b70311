// Downloads in the browser build: the browser's own requests through emscripten_fetch. Its
// callbacks come on the event thread (the only thread), between frames; results go to the
// owner's queue like the desktop worker's, so callers see no difference.
//
// What the browser decides for us: redirects are followed only to http(s) URLs (anything else
// fails as a network error), a server of another origin must allow the page's origin (CORS),
// and the time-out covers the whole request; there is no separate one for connecting.

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/web/downloader.h"

namespace {

// emscripten_fetch_close only forgets a request that is still running: the request would write
// into the freed record when it ends. So a transfer is stopped here first.
EM_JS(void, sluice_fetch_abort, (unsigned id), {
    const request = Fetch.xhrs[id - 1];
    if (request) request.abort();
});

}  // namespace

namespace sluice::platform {

namespace {

std::filesystem::path partPathFor(const std::filesystem::path& destination, DownloadId id) {
    auto name = "." + destination.filename().string() + "." + std::to_string(id) + ".part";
    return destination.parent_path() / name;
}

class FetchDownloader final : public Downloader {
public:
    FetchDownloader(Deliver deliver, std::size_t maxConcurrent)
        : deliver_(std::move(deliver)), maxConcurrent_(std::max<std::size_t>(1, maxConcurrent)) {}

    ~FetchDownloader() override {
        for (auto& transfer : active_) stop(*transfer);
    }

    bool started() const override { return true; }

    void submit(DownloadRequest request) override {
        queued_.push_back(std::move(request));
        startQueued();
    }

    void wake() override {
        std::vector<std::unique_ptr<Transfer>> dropped;
        for (auto& transfer : active_) {
            if (transfer->request.cancelled->load()) dropped.push_back(std::move(transfer));
        }
        std::erase(active_, nullptr);
        for (auto& transfer : dropped) stop(*transfer);
        startQueued();
    }

private:
    struct Transfer {
        FetchDownloader* owner = nullptr;
        DownloadRequest request;
        emscripten_fetch_t* fetch = nullptr;
        double startedMs = 0;
    };

    static Transfer& transferOf(emscripten_fetch_t* fetch) { return *static_cast<Transfer*>(fetch->userData); }

    static void onSuccess(emscripten_fetch_t* fetch) {
        Transfer& transfer = transferOf(fetch);
        transfer.fetch = fetch;
        transfer.owner->finish(transfer, transfer.owner->save(transfer));
    }

    static void onError(emscripten_fetch_t* fetch) {
        Transfer& transfer = transferOf(fetch);
        transfer.fetch = fetch;
        DownloadResult result;
        result.path = transfer.request.destination;
        if (fetch->status != 0) {
            result.failure = DownloadFailure::HttpStatus;
            result.httpStatus = fetch->status;
            result.error = "HTTP status " + std::to_string(fetch->status);
        } else if (emscripten_get_now() - transfer.startedMs >= timeoutOf(transfer.request)) {
            result.failure = DownloadFailure::Timeout;
            result.error = "no complete answer within " + std::to_string(timeoutOf(transfer.request)) + " ms";
        } else {
            result.failure = DownloadFailure::Network;
            result.error = "the request failed (no answer, refused, or not allowed for this page)";
        }
        transfer.owner->finish(transfer, std::move(result));
    }

    // A body over the limit is stopped as soon as the announced or received length shows it.
    static void onProgress(emscripten_fetch_t* fetch) {
        Transfer& transfer = transferOf(fetch);
        transfer.fetch = fetch;
        const auto& limit = transfer.request.options.maxBytes;
        if (!limit) return;
        const std::uint64_t received = fetch->dataOffset + fetch->numBytes;
        if (received <= *limit && fetch->totalBytes <= *limit) return;
        sluice_fetch_abort(fetch->id);
        transfer.owner->finish(transfer, tooLarge(transfer, received));
    }

    static long timeoutOf(const DownloadRequest& request) { return std::max(1L, request.options.timeoutMs); }

    static DownloadResult tooLarge(const Transfer& transfer, std::uint64_t bytes) {
        DownloadResult result;
        result.path = transfer.request.destination;
        result.failure = DownloadFailure::TooLarge;
        result.bytes = bytes;
        result.error = "body larger than " + std::to_string(transfer.request.options.maxBytes.value_or(0)) + " bytes";
        return result;
    }

    // The body goes to a hidden file beside the destination, which it replaces only when whole.
    DownloadResult save(const Transfer& transfer) {
        const emscripten_fetch_t* fetch = transfer.fetch;
        DownloadResult result;
        result.path = transfer.request.destination;
        result.httpStatus = fetch->status;
        result.bytes = fetch->numBytes;
        const auto& limit = transfer.request.options.maxBytes;
        if (limit && fetch->numBytes > *limit) return tooLarge(transfer, fetch->numBytes);

        const std::filesystem::path part = partPathFor(transfer.request.destination, transfer.request.id);
        bool written = false;
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            if (out) {
                out.write(fetch->data, static_cast<std::streamsize>(fetch->numBytes));
                out.flush();
                written = static_cast<bool>(out);
            }
        }
        std::error_code error;
        if (written && !bodyAccepted(transfer.request.options, part)) {
            std::filesystem::remove(part, error);
            result.failure = DownloadFailure::Rejected;
            result.error = "refused by its check";
            return result;
        }
        if (written) std::filesystem::rename(part, transfer.request.destination, error);
        if (!written || error) {
            std::filesystem::remove(part, error);
            result.failure = DownloadFailure::File;
            result.error = "cannot write " + transfer.request.destination.string();
            return result;
        }
        return result;
    }

    void startQueued() {
        while (!queued_.empty() && active_.size() < maxConcurrent_) {
            DownloadRequest request = std::move(queued_.front());
            queued_.pop_front();
            if (!request.cancelled->load()) start(std::move(request));
        }
    }

    void start(DownloadRequest request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->owner = this;
        transfer->request = std::move(request);
        transfer->startedMs = emscripten_get_now();

        emscripten_fetch_attr_t attributes;
        emscripten_fetch_attr_init(&attributes);
        std::strcpy(attributes.requestMethod, "GET");
        attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attributes.timeoutMSecs = static_cast<unsigned long>(timeoutOf(transfer->request));
        attributes.userData = transfer.get();
        attributes.onsuccess = &FetchDownloader::onSuccess;
        attributes.onerror = &FetchDownloader::onError;
        attributes.onprogress = &FetchDownloader::onProgress;

        // A request the browser refuses at once reports its error before emscripten_fetch
        // returns, so the transfer is in the list before it starts. Finished so, it is gone, and
        // a transfer started after it may stand at its address: that one has its handle already.
        Transfer* started = transfer.get();
        const std::string url = transfer->request.url;
        active_.push_back(std::move(transfer));
        emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
        if (Transfer* still = find(started); still && still->fetch == nullptr) still->fetch = fetch;
    }

    Transfer* find(const Transfer* transfer) {
        auto found = std::find_if(active_.begin(), active_.end(), [transfer](const auto& t) { return t.get() == transfer; });
        return found == active_.end() ? nullptr : found->get();
    }

    // Ends a transfer that the browser has finished or that was stopped, and delivers its
    // result unless it was cancelled meanwhile.
    void finish(Transfer& transfer, DownloadResult result) {
        auto found = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t.get() == &transfer; });
        if (found == active_.end()) return;
        std::unique_ptr<Transfer> done = std::move(*found);
        active_.erase(found);
        emscripten_fetch_close(done->fetch);
        if (!done->request.cancelled->load()) deliver_(done->request.id, std::move(result));
        startQueued();
    }

    static void stop(Transfer& transfer) {
        if (transfer.fetch == nullptr) return;
        sluice_fetch_abort(transfer.fetch->id);
        emscripten_fetch_close(transfer.fetch);
        transfer.fetch = nullptr;
    }

    Deliver deliver_;
    std::size_t maxConcurrent_;
    std::deque<DownloadRequest> queued_;
    std::vector<std::unique_ptr<Transfer>> active_;
};

}  // namespace

std::unique_ptr<Downloader> createDownloader(Downloader::Deliver deliver, std::size_t maxConcurrent) {
    return std::make_unique<FetchDownloader>(std::move(deliver), maxConcurrent);
}

}  // namespace sluice::platform

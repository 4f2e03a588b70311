#include "platform/web/curl/download_worker.h"

#include <curl/curl.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>
#include <system_error>

#include "platform/files/unique_file.h"

namespace sluice::platform {

namespace {

constexpr int kIdlePollMs = 1000;
constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";

CURLM* asMulti(void* handle) { return static_cast<CURLM*>(handle); }

void initialiseCurlOnce() {
    static std::once_flag once;
    // Never cleaned up: curl_global_cleanup is not safe while any other thread may use curl.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Hidden, in the destination's folder so the final rename stays on one file system and is
// atomic, and under a name of its own: another copy of the game may download the same file, and
// a link planted under a name known in advance must not lead the body into some other file.
std::FILE* createPartFile(const std::filesystem::path& destination, std::filesystem::path& partPath) {
    const CreatedFile created = createUniqueFile(destination.parent_path(), "." + destination.filename().string() + ".",
                                                 ".part");
    if (created.fd < 0) {
        partPath.clear();  // nothing of ours to remove
        return nullptr;
    }
    partPath = created.path;
    std::FILE* file = ::fdopen(created.fd, "wb");
    if (file == nullptr) ::close(created.fd);
    return file;
}

}  // namespace

std::unique_ptr<Downloader> createDownloader(Downloader::Deliver deliver, std::size_t maxConcurrent) {
    return std::make_unique<DownloadWorker>(std::move(deliver), maxConcurrent);
}

struct DownloadWorker::Transfer {
    DownloadRequest request;
    std::filesystem::path partPath;
    CURL* easy = nullptr;
    std::FILE* file = nullptr;
    std::uint64_t bytes = 0;
    bool overLimit = false;
    bool writeFailed = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Counts the bytes itself because a server may send no Content-Length (chunked), and then
    // curl's own size limit never triggers.
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        const std::size_t length = size * count;
        const auto& limit = self.request.options.maxBytes;
        if (limit && self.bytes + length > *limit) {
            self.overLimit = true;
            return 0;  // anything but length aborts the transfer
        }
        if (length > 0 && std::fwrite(data, 1, length, self.file) != length) {
            self.writeFailed = true;
            return 0;
        }
        self.bytes += length;
        return length;
    }

    // True when every byte reached the file. With sync, also on the disk: done here, on the
    // download thread, so that whoever takes the file over need not wait for the disk.
    bool closeFile(bool sync = false) {
        if (file == nullptr) return true;
        bool ok = true;
        if (sync) ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        return ok;
    }
};

DownloadWorker::DownloadWorker(Deliver deliver, std::size_t maxConcurrent)
    : deliver_(std::move(deliver)), maxConcurrent_(std::max<std::size_t>(1, maxConcurrent)) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    if (multi_ != nullptr) thread_ = std::thread([this] { run(); });
}

DownloadWorker::~DownloadWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    if (multi_ != nullptr) curl_multi_cleanup(asMulti(multi_));
}

void DownloadWorker::submit(DownloadRequest request) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(request));
    }
    wake();
}

void DownloadWorker::wake() {
    // A wake-up that arrives while the worker is not polling is kept until its next poll.
    if (multi_ != nullptr) curl_multi_wakeup(asMulti(multi_));
}

void DownloadWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        dropCancelled();
        startQueued();
        int running = 0;
        curl_multi_perform(asMulti(multi_), &running);
        // A finished transfer frees a slot for a queued one: start it before waiting.
        if (collectFinished() > 0) continue;
        // curl shortens the wait to its own next timer (timeouts, retries).
        curl_multi_poll(asMulti(multi_), nullptr, 0, kIdlePollMs, nullptr);
    }
    for (auto& transfer : active_) discard(*transfer);
    active_.clear();
}

void DownloadWorker::startQueued() {
    std::vector<DownloadRequest> starting;
    {
        std::lock_guard lock(mutex_);
        while (!queued_.empty() && active_.size() + starting.size() < maxConcurrent_) {
            if (!queued_.front().cancelled->load()) starting.push_back(std::move(queued_.front()));
            queued_.pop_front();
        }
    }
    for (auto& request : starting) startTransfer(std::move(request));
}

void DownloadWorker::dropCancelled() {
    auto cancelled = [](const std::unique_ptr<Transfer>& t) {
        return t->request.cancelled->load();
    };
    for (auto& transfer : active_) {
        if (cancelled(transfer)) discard(*transfer);
    }
    std::erase_if(active_, cancelled);
}

void DownloadWorker::startTransfer(DownloadRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    const auto& options = transfer->request.options;

    transfer->file = createPartFile(transfer->request.destination, transfer->partPath);
    transfer->easy = transfer->file != nullptr ? curl_easy_init() : nullptr;
    if (transfer->easy == nullptr) {
        DownloadResult result;
        result.failure = DownloadFailure::File;
        result.error = "cannot create a partial file beside " + transfer->request.destination.string();
        result.path = transfer->request.destination;
        discard(*transfer);
        deliver_(transfer->request.id, std::move(result));
        return;
    }

    const long timeoutMs = std::max(1L, options.timeoutMs);
    const long connectTimeoutMs = std::clamp(options.connectTimeoutMs, 1L, timeoutMs);
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    // Error pages are not worth receiving; the status alone decides.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Signals are process-wide; a worker thread must not use them for name look-up timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Sluice");
    if (options.maxBytes) {
        constexpr auto kLargest =
            static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::min(*options.maxBytes, kLargest)));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);

    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        DownloadResult result;
        result.failure = DownloadFailure::Network;
        result.error = "cannot start the transfer";
        result.path = transfer->request.destination;
        discard(*transfer);
        deliver_(transfer->request.id, std::move(result));
        return;
    }
    active_.push_back(std::move(transfer));
}

std::size_t DownloadWorker::collectFinished() {
    std::size_t finished = 0;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message belongs to curl and dies with the handle; take what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto found = std::find_if(active_.begin(), active_.end(),
                                  [easy](const auto& t) { return t->easy == easy; });
        if (found == active_.end()) continue;
        finishTransfer(**found, code);
        active_.erase(found);
        ++finished;
    }
    return finished;
}

void DownloadWorker::finishTransfer(Transfer& transfer, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    DownloadResult result;
    result.path = transfer.request.destination;
    result.bytes = transfer.bytes;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    const bool success = code == CURLE_OK && result.httpStatus >= 200 && result.httpStatus < 300;
    const bool written = transfer.closeFile(success);

    if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        result.failure = DownloadFailure::TooLarge;
        const auto limit = transfer.request.options.maxBytes.value_or(0);
        result.error = "body larger than " + std::to_string(limit) + " bytes";
    } else if (transfer.writeFailed || (success && !written)) {
        result.failure = DownloadFailure::File;
        result.error = "cannot write " + transfer.partPath.string();
    } else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && !success)) {
        result.failure = DownloadFailure::HttpStatus;
        result.error = "HTTP status " + std::to_string(result.httpStatus);
    } else if (code != CURLE_OK) {
        switch (code) {
            case CURLE_OPERATION_TIMEDOUT: result.failure = DownloadFailure::Timeout; break;
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT: result.failure = DownloadFailure::UnsupportedUrl; break;
            default: result.failure = DownloadFailure::Network; break;
        }
        result.error =
            transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
    }

    if (result.ok() && !bodyAccepted(transfer.request.options, transfer.partPath)) {
        result.failure = DownloadFailure::Rejected;
        result.error = "refused by its check";
    }
    if (result.ok()) {
        std::error_code error;
        std::filesystem::rename(transfer.partPath, transfer.request.destination, error);
        if (error) {
            result.failure = DownloadFailure::File;
            result.error = "cannot replace " + transfer.request.destination.string() + ": " +
                           error.message();
        }
    }
    discard(transfer);
    if (!transfer.request.cancelled->load()) deliver_(transfer.request.id, std::move(result));
}

void DownloadWorker::discard(Transfer& transfer) {
    if (transfer.easy != nullptr) {
        curl_multi_remove_handle(asMulti(multi_), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    transfer.closeFile();
    std::error_code ignored;
    std::filesystem::remove(transfer.partPath, ignored);  // gone already after a rename
}

}  // namespace sluice::platform

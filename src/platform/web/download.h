#pragma once
// The records of one download: what the caller asks for and what it gets back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sluice::platform {

using DownloadId = std::uint64_t;

struct DownloadOptions {
    // Whole transfer, connection included. Values below 1 ms are taken as 1 ms: a download
    // without a limit could hang a busy flag of the game forever.
    long timeoutMs = 30000;
    // Larger bodies fail, whether or not the server announces their length.
    std::optional<std::uint64_t> maxBytes = std::nullopt;
    // Establishing the connection; never longer than timeoutMs.
    long connectTimeoutMs = 10000;
    // Looks at the complete body on the download thread, before it replaces the destination;
    // false fails the download as Rejected. It runs beside the event thread, so it must not
    // touch what that thread uses; slow checks (decoding a picture) belong here.
    std::function<bool(const std::filesystem::path& body)> accept = nullptr;
};

// Runs the accept check of options on a whole body; no check accepts. A check that throws
// refuses: it must not end the thread or the page loop it runs on.
inline bool bodyAccepted(const DownloadOptions& options, const std::filesystem::path& body) {
    if (!options.accept) return true;
    try {
        return options.accept(body);
    } catch (...) {
        return false;
    }
}

enum class DownloadFailure {
    None,
    UnsupportedUrl,  // not an http(s) URL, or redirected to another scheme; nothing was sent
    Network,         // no answer: refused, unreachable, name not found, connection broken
    Timeout,         // no complete answer within the time allowed
    HttpStatus,      // the server answered with a status outside 200-299
    TooLarge,        // the body went over maxBytes
    File,            // the destination could not be written or replaced
    Rejected,        // the body arrived whole but its accept check refused it
};

struct DownloadResult {
    DownloadFailure failure = DownloadFailure::None;
    long httpStatus = 0;           // 0 when no answer arrived
    std::string error;             // empty on success; a short reason otherwise
    std::filesystem::path path;    // the destination asked for
    std::uint64_t bytes = 0;       // body bytes received (written, on success)

    bool ok() const { return failure == DownloadFailure::None; }
    // The server could not be reached or did not answer in time.
    bool networkError() const {
        return failure == DownloadFailure::Network || failure == DownloadFailure::Timeout;
    }
};

}  // namespace sluice::platform

/*
 * Parses a URL with curl's own parser and reports whether it yields a non-empty host.
 */
#include "platform/web/url_host.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace sluice::platform {

bool hasWebHost(std::string_view url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) return false;
    // curl reads up to a terminating zero, which a string_view does not promise.
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    char* host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
    const bool hasHost = host != nullptr && host[0] != '\0';
    curl_free(host);
    return hasHost;
}

}  // namespace sluice::platform

#pragma once
// Whether an http(s) URL is well formed and names a host, as the build's downloader parses it
// (curl's URL parser on the desktop, the browser's in the browser build), so what passes here
// is exactly what the downloader can fetch.

#include <string_view>

namespace sluice::platform {

bool hasWebHost(std::string_view url);

}  // namespace sluice::platform

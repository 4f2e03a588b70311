#pragma once
// Which URLs the engine lets out of the process: web pages over http(s) and mail links.
// Downloads and the URL opener share this check, so they cannot drift apart.

#include <string_view>

namespace sluice::platform {

enum class UrlKind {
    Web,    // http:// or https:// with a host
    Mail,   // mailto: with something after it
    Other,  // any other scheme, a relative reference, or text that is not a URL
};

// Classifies url. Text carrying control characters or blanks is Other, whatever its scheme,
// since no well-formed URL holds them raw and they could smuggle a second argument or line.
UrlKind classifyUrl(std::string_view url);

}  // namespace sluice::platform

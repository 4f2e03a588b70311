/*
 * Sorts a URL into web, mail or other, cheap text checks first. classifyUrl turns away raw blanks
 * and control bytes, takes the scheme from schemeOf, and asks hasWebHost only about http or https
 * text with two slashes after the colon.
 */
#include "platform/web/url_kind.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/web/url_host.h"

namespace sluice::platform {

namespace {

bool hasRawControlOrBlank(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // count as blanks.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ':'. Lower-cased.
std::optional<std::string> schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return std::nullopt;
        // Setting bit 0x20 lower-cases an ASCII letter: 'H' is 0x48 and becomes 0x68, 'h'.
        scheme.push_back(letter ? static_cast<char>(c | 0x20) : c);
    }
    return scheme;
}

}  // namespace

UrlKind classifyUrl(std::string_view url) {
    if (hasRawControlOrBlank(url)) return UrlKind::Other;
    const auto scheme = schemeOf(url);
    if (!scheme) return UrlKind::Other;
    if (*scheme == "mailto") {
        // The 1 stands for the colon: "mailto:" has 7 characters, not more than 6 + 1, so it is
        // Other.
        return url.size() > scheme->size() + 1 ? UrlKind::Mail : UrlKind::Other;
    }
    if (*scheme == "http" || *scheme == "https") {
        // Without "//" curl would guess a host from the path; such text is not a web address.
        const bool hasAuthority = url.substr(scheme->size() + 1, 2) == "//";
        return hasAuthority && hasWebHost(url) ? UrlKind::Web : UrlKind::Other;
    }
    return UrlKind::Other;
}

}  // namespace sluice::platform

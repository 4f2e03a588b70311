#include "platform/web/url_host.h"

#include <emscripten.h>

#include <string>

namespace {

// The browser's URL parser is the one its requests use.
EM_JS(int, sluice_url_has_web_host, (const char* url), {
    try {
        const parsed = new URL(UTF8ToString(url));
        return (parsed.protocol === "http:" || parsed.protocol === "https:") && parsed.hostname !== "" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace sluice::platform {

bool hasWebHost(std::string_view url) {
    const std::string text(url);
    return sluice_url_has_web_host(text.c_str()) == 1;
}

}  // namespace sluice::platform

// The ad list from the maker's ad server, as the ad bar reads its cached copy: parsed (every
// URL kept must be a web address, nothing past the caps), checked for cached icons, and, with
// the icons of its entries in the cache (some of them broken pictures, some declaring sizes far
// too large to decode), built into the bar, slid in and drawn; its update message and notice
// are shown as alerts, which must fit the screen and close with the Escape key. No web service
// is attached, so the downloads the bar asks for never start.
//
// Lists as large as the server may send (a megabyte of entries or keys, a message of a hundred
// thousand characters) do not fit the fuzzer's inputs; an input that starts with the byte 0x01
// describes one instead: three bytes of a count (little-endian), then a prefix, a fragment and
// a suffix separated by zero bytes. The list is the prefix, the fragment count times (each '#'
// in it replaced by the repetition's number) and the suffix, cut one byte past the size cap.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ads/ad_list.h"
#include "common/ads/mgr_ads.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/lang/mgr_lang.h"
#include "common/tui/mgr_tui.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/tree_dump.h"
#include "platform/files/file_areas.h"
#include "platform/render/picture_file.h"
#include "platform/runtime/runtime.h"
#include "platform/web/url_kind.h"
#include "support/fuzz_home.h"

using namespace sluice;

namespace {

constexpr char GENERATOR_MARK = '\x01';

std::string gIcon;  // a real picture for the cached icons

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "ads_fuzz: %s\n", what);
    std::abort();
}

// The list an input stands for: itself, or what its generator describes.
std::string listText(std::string_view bytes) {
    if (bytes.size() < 4 || bytes[0] != GENERATOR_MARK) return std::string(bytes);
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i])); };
    const std::size_t count = byte(1) | byte(2) << 8 | byte(3) << 16;
    std::string_view rest = bytes.substr(4);
    const std::size_t first = rest.find('\0');
    const std::string_view prefix = rest.substr(0, first);
    rest = first == std::string_view::npos ? std::string_view() : rest.substr(first + 1);
    const std::size_t second = rest.find('\0');
    const std::string_view fragment = rest.substr(0, second);
    const std::string_view suffix = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);

    std::string text(prefix);
    const std::size_t limit = AD_LIST_MAX_BYTES + 1;
    for (std::size_t i = 0; i < count && !fragment.empty() && text.size() < limit; ++i) {
        for (const char c : fragment) {
            if (c == '#') text += std::to_string(i);
            else text += c;
        }
    }
    text += suffix;
    if (text.size() > limit) text.resize(limit);
    return text;
}

bool isWeb(const std::optional<std::string>& url) {
    return !url || platform::classifyUrl(*url) == platform::UrlKind::Web;
}

void checkKept(const AdList& list) {
    if (list.list.size() > AD_LIST_MAX_ENTRIES) fault("the list keeps more entries than its cap");
    for (const auto& entry : list.list) {
        if (!entry) continue;
        if (!isWeb(entry->icon) || !isWeb(entry->url)) fault("an entry keeps a URL that is not a web address");
        if (entry->name.size() > AD_NAME_MAX_BYTES || entry->icon.size() > AD_URL_MAX_BYTES ||
            entry->url.size() > AD_URL_MAX_BYTES) {
            fault("an entry keeps a text longer than its cap");
        }
    }
    if (!isWeb(list.newver_url) || !isWeb(list.ad_url)) fault("the list keeps a URL that is not a web address");
    if (list.ad_msg && list.ad_msg->empty()) fault("an empty notice is kept");
    if (list.newver_msg.size() > AD_MESSAGE_MAX_BYTES || (list.ad_msg && list.ad_msg->size() > AD_MESSAGE_MAX_BYTES)) {
        fault("a message longer than its cap is kept");
    }
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The real picture with its header claiming another size (its checksum made right, so that only
// the size check stands between it and a decode of that size).
std::string iconClaiming(std::uint32_t width, std::uint32_t height) {
    std::string bytes = gIcon;
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    putBigEndian(bytes, 29, crc32(std::string_view(bytes).substr(12, 17)));
    return bytes;
}

// The cached icon for the n-th usable entry: whole, cut short as a broken download leaves it,
// or declaring a size drawn from the entry's name, from tiny to 65535 on a side.
std::string cachedIconFor(std::size_t n, const std::string& name) {
    switch (n % 4) {
        case 0: return std::string(gIcon).substr(0, 40);
        case 1: {
            const std::uint32_t seed = crc32(name);
            return iconClaiming(1 + (seed & 0xFFFF), 1 + (seed >> 16));
        }
        default: return gIcon;
    }
}

// Every part of the topmost alert lies on the screen.
void checkAlertFits(platform::Runtime& rt, std::size_t buttons) {
    platform::DisplayObject* view = platform::findVisibleById(rt, "alert");
    if (!view) fault("an alert is not shown");
    std::vector<std::string> parts{"alertTitle", "alertMessage"};
    for (std::size_t i = 1; i <= buttons; ++i) parts.push_back("alertButton" + std::to_string(i));
    for (const std::string& id : parts) {
        platform::DisplayObject* part = platform::findVisibleById(*view, id);
        if (!part) continue;
        const auto b = part->contentBounds();
        if (b.xMin < 0 || b.yMin < 0 || b.xMax > rt.contentWidth() || b.yMax > rt.contentHeight()) {
            fault("an alert reaches past the screen");
        }
    }
}

void showAlerts(fuzz::FuzzHome& home, platform::Runtime& rt, const AdList& list) {
    const std::size_t before = rt.alerts().count();
    rt.alerts().show("Update", list.newver_msg, {"Update", "Next time"});
    checkAlertFits(rt, 2);
    if (list.ad_msg) {
        rt.alerts().show("", *list.ad_msg, {"OK", "Cancel"});
        checkAlertFits(rt, 2);
    }
    home.render();
    while (rt.alerts().count() > before) {
        const std::size_t shown = rt.alerts().count();
        if (!rt.alerts().pressCancel() || rt.alerts().count() != shown - 1) fault("Escape does not close an alert");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& home = fuzz::FuzzHome::instance();
    home.linkTestResources({"adbar.tui", "images", "lang/lang.jsn", "lang/lang_en.jsn"});
    home.keepPictures({"images"});
    mgr_lang.useLanguage("en");  // the bar's captions and buttons are localised
    const auto icon = platform::FileAreas::readFile(home.res("images/star.png"));
    if (!icon || icon->size() < 33) fault("the build's images/star.png cannot be read");
    gIcon = *icon;
    // A server address is needed for the bar to show at all; nothing is ever sent to it.
    cfg.set("adserverurl", "http://127.0.0.1:9");
    cfg.set("productid", 1);
    home.runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& home = fuzz::FuzzHome::instance();
    const std::string text = listText(fuzz::bytesOf(data, size));
    fuzz::FuzzHome::write(home.caches(std::string(MgrAds::LIST_FILE)), text);
    mgr_ads.reset();
    mgr_ads.init();

    const auto list = parseAdList(text);
    platform::Runtime& rt = home.runtime();
    if (list) {
        checkKept(*list);
        std::size_t n = 0;
        for (const auto& entry : list->list) {
            if (!entry) continue;
            const auto path = mgr_ads.cachedIconPath(entry->icon);
            if (path.empty()) continue;
            fuzz::FuzzHome::write(path, cachedIconFor(n++, entry->name));
            // What the download thread checks before an icon goes into the cache.
            const auto declared = platform::readPictureSize(path);
            if (platform::pictureDecodes(path, MgrAds::ICON_MAX_SIDE) &&
                (!declared || !declared->within(MgrAds::ICON_MAX_SIDE))) {
                fault("an icon larger than an icon may be passes the check");
            }
        }
        showAlerts(home, rt, *list);
    }
    if (mgr_ads.adbarCheck() && !list) fault("a list that does not parse passed the check");

    if (mgr_ads.adbarShow(rt.stage())) {
        rt.advance(900);
        home.render();
    }
    rt.stage().removeChildren();
    mgr_tui.reset();
    mgr_res.reset();
    mgr_ads.reset();
    home.clearWritableAreas();
    return 0;
}

// The ad list from the maker's ad server, as the ad bar reads its cached copy: parsed (every
// URL kept must be a web address), checked for cached icons, and, with the icons of its entries
// in the cache (some of them broken pictures), built into the bar, slid in and drawn. No web
// service is attached, so the downloads the bar asks for never start.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ads/ad_list.h"
#include "common/ads/mgr_ads.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/lang/mgr_lang.h"
#include "common/tui/mgr_tui.h"
#include "platform/files/file_areas.h"
#include "platform/runtime/runtime.h"
#include "platform/web/url_kind.h"
#include "support/fuzz_home.h"

using namespace sluice;

namespace {

// Lists longer than this are parsed and checked but not given icons: the bar shows three.
constexpr size_t kMaxIconsWritten = 32;

std::string gIcon;  // a real picture for the cached icons

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "ads_fuzz: %s\n", what);
    std::abort();
}

bool isWeb(const std::optional<std::string>& url) {
    return !url || platform::classifyUrl(*url) == platform::UrlKind::Web;
}

void checkKept(const AdList& list) {
    for (const auto& entry : list.list) {
        if (entry && (!isWeb(entry->icon) || !isWeb(entry->url))) fault("an entry keeps a URL that is not a web address");
    }
    if (!isWeb(list.newver_url) || !isWeb(list.ad_url)) fault("the list keeps a URL that is not a web address");
    if (list.ad_msg && list.ad_msg->empty()) fault("an empty notice is kept");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& home = fuzz::FuzzHome::instance();
    home.linkTestResources({"adbar.tui", "images", "lang/lang.jsn", "lang/lang_en.jsn"});
    home.keepPictures({"images"});
    mgr_lang.useLanguage("en");  // the bar's captions and buttons are localised
    const auto icon = platform::FileAreas::readFile(home.res("images/star.png"));
    if (!icon) fault("the build's images/star.png cannot be read");
    gIcon = *icon;
    // A server address is needed for the bar to show at all; nothing is ever sent to it.
    cfg.set("adserverurl", "http://127.0.0.1:9");
    cfg.set("productid", 1);
    home.runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& home = fuzz::FuzzHome::instance();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::FuzzHome::write(home.caches(std::string(MgrAds::LIST_FILE)), bytes);
    mgr_ads.reset();
    mgr_ads.init();

    const auto list = parseAdList(bytes);
    if (list) {
        checkKept(*list);
        if (list->list.size() <= kMaxIconsWritten) {
            size_t n = 0;
            for (const auto& entry : list->list) {
                if (!entry) continue;
                const auto path = mgr_ads.cachedIconPath(entry->icon);
                if (path.empty()) continue;
                // Every third icon is a picture cut short, as a broken download would leave it.
                fuzz::FuzzHome::write(path, ++n % 3 == 0 ? std::string_view(gIcon).substr(0, 40) : gIcon);
            }
        }
    }
    if (mgr_ads.adbarCheck() && !list) fault("a list that does not parse passed the check");

    platform::Runtime& rt = home.runtime();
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

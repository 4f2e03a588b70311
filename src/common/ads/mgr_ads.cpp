// The ad list's download, the icon cache, the update prompt and the server notice. The bar
// itself is built in adbar_view.cpp.
#include "common/ads/mgr_ads.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/durable_write.h"
#include "base/stored_number.h"
#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/settings/mgr_settings.h"
#include "common/toolkit/file_names.h"
#include "common/toolkit/json_text.h"
#include "common/toolkit/safe_call.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/crypto/md5.h"
#include "platform/files/file_areas.h"
#include "platform/render/texture.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/web/url_kind.h"
#include "platform/web/web.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;

platform::Web* webService() { return platform::hasCurrent() ? platform::current().web() : nullptr; }

std::optional<std::string> storedText(std::string_view key) {
    auto value = mgr_settings.get(key);
    if (!value || !value->is_string() || value->get<std::string>().empty()) return std::nullopt;
    return value->get<std::string>();
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// A picture only counts when it decodes; what the server calls an icon may be anything.
bool decodesAsImage(const fs::path& file) { return platform::Texture::load(file.string()) != nullptr; }

void openWebURL(const std::string& url) {
    platform::Web* web = webService();
    if (!web || platform::classifyUrl(url) != platform::UrlKind::Web) return;
    web->openURL(url);
}

}  // namespace

void MgrAds::init() {
    listPath_ = platform::current().files().pathFor(platform::FileArea::Caches, std::string(LIST_FILE));
    ownIndex_.reset();
    const auto productId = cfg.number("productid");
    if (productId && *productId >= 0 && *productId < 1e9) ownIndex_ = static_cast<std::size_t>(std::floor(*productId));
}

void MgrAds::reset() {
    listPath_.clear();
    ownIndex_.reset();
    busy_ = false;
    current_.reset();
    pending_.reset();
    iconsInFlight_.clear();
    limits_ = Limits{};
    token_ = std::make_shared<int>(0);
}

std::optional<std::string> MgrAds::serverBase() {
    std::string base = cfg.text("adserverurl");
    if (platform::classifyUrl(base) != platform::UrlKind::Web) return std::nullopt;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::optional<std::string> MgrAds::listRequestURL() const {
    const auto base = serverBase();
    if (!base) return std::nullopt;
    const std::string store = platform::hasCurrent() ? platform::current().device().targetStore : "none";
    const std::string pid = ownIndex_ ? std::to_string(*ownIndex_) : jsonPlainText(cfg.value("productid"));
    // The bare random number keeps caches between here and the server from answering.
    const std::int64_t nonce = platform::Random::instance().between(1, 10000);
    return *base + std::string(LIST_PATH) + "?target=" + store + "&pid=" + pid + "&" + std::to_string(nonce);
}

fs::path MgrAds::cachedIconPath(const std::string& iconUrl) const {
    const std::string name = platform::md5Hex(iconUrl);
    if (name.empty() || !platform::hasCurrent()) return {};
    return platform::current().files().pathFor(platform::FileArea::Caches, name);
}

bool MgrAds::iconCached(const std::string& iconUrl) const {
    const fs::path path = cachedIconPath(iconUrl);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool MgrAds::iconsCached(const AdList& list) const {
    return std::all_of(list.list.begin(), list.list.end(),
                       [this](const std::optional<AdEntry>& entry) { return !entry || iconCached(entry->icon); });
}

bool MgrAds::adbarCheck() {
    if (listPath_.empty()) return false;
    const auto text = platform::FileAreas::readFile(listPath_);
    if (!text) return false;
    auto list = parseAdList(*text);
    if (!list || !iconsCached(*list)) return false;
    current_ = std::move(list);
    return true;
}

platform::DownloadId MgrAds::startDownload(const std::string& url, const fs::path& destination, std::uint64_t maxBytes,
                                           std::function<void(const platform::DownloadResult&)> done) {
    platform::Web* web = webService();
    if (!web) return 0;
    std::error_code ec;
    fs::create_directories(destination.parent_path(), ec);
    platform::DownloadOptions options;
    options.timeoutMs = limits_.timeoutMs;
    options.connectTimeoutMs = std::min(limits_.timeoutMs, options.connectTimeoutMs);
    options.maxBytes = maxBytes;
    const std::weak_ptr<int> token = token_;
    return web->download(url, destination, options, [token, done = std::move(done)](const platform::DownloadResult& r) {
        if (!token.lock()) return;
        safe_call("mgr_ads.download", nullptr, done, r);
    });
}

platform::DownloadId MgrAds::downloadFiletoCache(const std::string& url, const std::string& name, Success success,
                                                 Failure failure, Acceptor accept) {
    auto fail = [failure] {
        runGuarded("mgr_ads.downloadFiletoCache.failure", failure);
    };
    const std::string fileName = name.empty() ? platform::md5Hex(url) : name;
    if (!isPlainFileName(fileName) || !platform::hasCurrent()) {
        fail();
        return 0;
    }
    const auto& files = platform::current().files();
    const fs::path temp = files.pathFor(platform::FileArea::Temporary, fileName);
    const fs::path cached = files.pathFor(platform::FileArea::Caches, fileName);
    const platform::DownloadId id = startDownload(
        url, temp, limits_.iconMaxBytes,
        [temp, cached, success, fail, accept](const platform::DownloadResult& result) {
            if (!result.ok()) {
                log.debug("mgr_ads: download failed", result.path.string(), result.error);
                fail();
                return;
            }
            const bool accepted = !accept || accept(temp);
            const auto bytes = accepted ? platform::FileAreas::readFile(temp) : std::nullopt;
            removeQuietly(temp);
            std::error_code ec;
            fs::create_directories(cached.parent_path(), ec);
            // Written beside the target and renamed over it, so the cache never holds half a file.
            if (!bytes || !writeFileDurably(cached, *bytes)) {
                log.debug("mgr_ads: not cached", cached.string(), accepted ? "write failed" : "rejected");
                fail();
                return;
            }
            if (success) safe_call("mgr_ads.downloadFiletoCache.success", nullptr, success, cached);
        });
    if (id == 0) fail();
    return id;
}

void MgrAds::adbarDownload(bool force) {
    if (listPath_.empty()) return;
    if (!serverBase()) return;  // no server configured: nothing leaves the machine
    if (!force) {
        // Compared as numbers: a stored value edited by hand may be of any size.
        const double last = storedNumber(mgr_settings.get(UPDATE_TIME_KEY)).value_or(0);
        const auto now = static_cast<double>(platform::Runtime::currentClockSeconds());
        // A time ahead of the clock (the clock was set back) counts as due.
        if (last <= now && now - last < static_cast<double>(REFRESH_SECONDS)) return;
    }
    if (busy_) return;
    busy_ = true;
    const auto url = listRequestURL();
    const fs::path temp = platform::current().files().pathFor(platform::FileArea::Temporary, std::string(LIST_FILE));
    const auto id = startDownload(*url, temp, limits_.listMaxBytes,
                                  [this, temp](const platform::DownloadResult& r) { onListDownloaded(r, temp); });
    if (id == 0) busy_ = false;
}

void MgrAds::onListDownloaded(const platform::DownloadResult& result, const fs::path& temp) {
    const auto text = result.ok() ? platform::FileAreas::readFile(temp) : std::nullopt;
    removeQuietly(temp);
    auto list = text ? parseAdList(*text) : std::nullopt;
    if (!list) {
        log.debug("mgr_ads: no usable ad list", result.ok() ? "unreadable" : result.error);
        busy_ = false;
        return;
    }
    // The cached list stays as it was until the new one has all its icons.
    pending_ = Pending{*text, *list};
    fetchMissingIcons(*list);
    completeIfReady();
    announceVersion(*list);
}

void MgrAds::fetchMissingIcons(const AdList& list) {
    for (const auto& entry : list.list) {
        if (!entry) continue;
        if (cachedIconPath(entry->icon).empty() || iconCached(entry->icon) || iconsInFlight_.count(entry->icon)) continue;
        const std::string icon = entry->icon;
        iconsInFlight_.insert(icon);
        downloadFiletoCache(
            icon, "",
            [this, icon](const fs::path&) {
                iconsInFlight_.erase(icon);
                completeIfReady();
            },
            [this, icon] {
                iconsInFlight_.erase(icon);
                // The list cannot be completed now; the next fetch tries again.
                busy_ = false;
                pending_.reset();
            },
            decodesAsImage);
    }
}

void MgrAds::completeIfReady() {
    if (!busy_ || !pending_ || !iconsCached(pending_->list)) return;
    Pending done = std::move(*pending_);
    pending_.reset();
    busy_ = false;
    std::error_code ec;
    fs::create_directories(listPath_.parent_path(), ec);
    if (!writeFileDurably(listPath_, done.text)) {
        log.error("mgr_ads: cannot write the ad list", listPath_.string());
        return;
    }
    // What was just written is the complete list: no need to read it back.
    current_ = std::move(done.list);
    adbarReady();
    mgr_settings.set(UPDATE_TIME_KEY, Json(platform::Runtime::currentClockSeconds()));
}

void MgrAds::announceVersion(const AdList& list) {
    const auto ownVersion = cfg.number("ver");
    if (ownVersion && list.ver && *ownVersion < *list.ver) {
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt || !list.newver_url) return;
        const std::string url = *list.newver_url;
        rt->alerts().show(mgr_lang.getString("ads_update_title"), list.newver_msg,
                          {mgr_lang.getString("ads_update_button_update"), mgr_lang.getString("ads_update_button_later")},
                          [url](int button) {
                              if (button == 1) openWebURL(url);
                          });
        return;
    }
    if (list.ad_msg && list.ad_url) {
        mgr_settings.set("ad_msg", Json(*list.ad_msg));
        mgr_settings.set("ad_url", Json(*list.ad_url));
    }
}

void MgrAds::showAdMsg() {
    const auto message = storedText("ad_msg");
    const auto url = storedText("ad_url");
    if (!message || !url || message == storedText("last_ad_msg")) return;
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    const std::string link = *url;
    rt->alerts().show("", *message,
                      {mgr_lang.getString("ads_notice_button_ok"), mgr_lang.getString("ads_notice_button_cancel")},
                      [link](int button) {
                          if (button == 1) openWebURL(link);
                      });
    mgr_settings.set("last_ad_msg", Json(*message));
}

void MgrAds::adbarReady() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    safe_call("mgr_ads.adbarReady", nullptr, [rt] { rt->scenes().dispatchEvent(std::string(READY_EVENT)); });
}

}  // namespace sluice

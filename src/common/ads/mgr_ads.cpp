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
#include "platform/files/unique_file.h"
#include "platform/render/picture_file.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/web/url_kind.h"
#include "platform/web/web.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> storedText(std::string_view key) {
    auto value = mgr_settings.get(key);
    if (!value || !value->is_string() || value->get<std::string>().empty()) return std::nullopt;
    return value->get<std::string>();
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// A picture only counts when it decodes, at a size the bar can show; what the server calls an
// icon may be anything. Runs on the download thread.
bool isUsableIcon(const fs::path& file) { return platform::pictureDecodes(file, MgrAds::ICON_MAX_SIDE); }

// A name in the temporary area that no other download, and no other copy of the game, uses.
fs::path uniqueTemporary(const std::string& name) {
    return platform::current().files().pathFor(platform::FileArea::Temporary, name + "." + platform::uniqueNamePart());
}

// Moves a finished download to its place in the cache; copied when the areas lie on different
// file systems. The download's file is gone afterwards, whatever the outcome.
bool moveIntoPlace(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    fs::rename(from, to, ec);
    if (!ec) return true;
    const auto bytes = platform::FileAreas::readFile(from);
    removeQuietly(from);
    return bytes && writeFileDurably(to, *bytes);
}

void openWebURL(const std::string& url) {
    platform::Web* web = platform::currentWeb();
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
    dropPending();
    listPath_.clear();
    ownIndex_.reset();
    busy_ = false;
    current_.reset();
    cachedList_.reset();
    readStamp_.reset();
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

std::optional<MgrAds::FileStamp> MgrAds::stampOf(const fs::path& file) {
    std::error_code sizeError, timeError;
    const FileStamp stamp{fs::file_size(file, sizeError), fs::last_write_time(file, timeError)};
    if (sizeError || timeError) return std::nullopt;
    return stamp;
}

const AdList* MgrAds::cachedList() {
    const auto stamp = listPath_.empty() ? std::nullopt : stampOf(listPath_);
    if (!stamp) {
        cachedList_.reset();
        readStamp_.reset();
        return nullptr;
    }
    if (stamp != readStamp_) {
        readStamp_ = stamp;
        cachedList_.reset();
        const auto text = stamp->size <= AD_LIST_MAX_BYTES ? platform::FileAreas::readFile(listPath_) : std::nullopt;
        if (text) cachedList_ = parseAdList(*text);
    }
    return cachedList_ ? &*cachedList_ : nullptr;
}

bool MgrAds::adbarCheck() {
    const AdList* list = cachedList();
    if (!list || !iconsCached(*list)) return false;
    current_ = *list;
    return true;
}

platform::DownloadId MgrAds::startDownload(const std::string& url, const fs::path& destination, std::uint64_t maxBytes,
                                           Acceptor accept, std::function<void(const platform::DownloadResult&)> done) {
    platform::Web* web = platform::currentWeb();
    if (!web) return 0;
    std::error_code ec;
    fs::create_directories(destination.parent_path(), ec);
    platform::DownloadOptions options;
    options.timeoutMs = limits_.timeoutMs;
    options.connectTimeoutMs = std::min(limits_.timeoutMs, options.connectTimeoutMs);
    options.maxBytes = maxBytes;
    options.accept = std::move(accept);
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
    const fs::path temp = uniqueTemporary(fileName);
    const fs::path cached = platform::current().files().pathFor(platform::FileArea::Caches, fileName);
    auto done = [temp, cached, success, fail](const platform::DownloadResult& result) {
        if (!result.ok()) {
            log.debug("mgr_ads: download failed", result.path.string(), result.error);
            fail();
            return;
        }
        // The download thread has already put the bytes on the disk: one rename here.
        if (!moveIntoPlace(temp, cached)) {
            log.debug("mgr_ads: not cached", cached.string());
            fail();
            return;
        }
        if (success) safe_call("mgr_ads.downloadFiletoCache.success", nullptr, success, cached);
    };
    const platform::DownloadId id = startDownload(url, temp, limits_.iconMaxBytes, std::move(accept), std::move(done));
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
    const fs::path temp = uniqueTemporary(std::string(LIST_FILE));
    const auto id = startDownload(*url, temp, limits_.listMaxBytes, {},
                                  [this, temp](const platform::DownloadResult& r) { onListDownloaded(r, temp); });
    if (id == 0) busy_ = false;
}

void MgrAds::onListDownloaded(const platform::DownloadResult& result, const fs::path& temp) {
    const auto text = result.ok() ? platform::FileAreas::readFile(temp) : std::nullopt;
    auto list = text ? parseAdList(*text) : std::nullopt;
    if (!list) {
        removeQuietly(temp);
        log.debug("mgr_ads: no usable ad list", result.ok() ? "unreadable" : result.error);
        busy_ = false;
        return;
    }
    for (const std::string& cut : list->cuts) log.error("mgr_ads: the server's ad list " + cut);
    // The cached list stays as it was until the new one has all its icons; the downloaded file
    // waits in the temporary area and is moved into place then.
    dropPending();
    pending_ = Pending{temp, *list, {}};
    fetchMissingIcons(*list);
    completeIfReady();
    announceVersion(*list);
}

void MgrAds::fetchMissingIcons(const AdList& list) {
    for (const auto& entry : list.list) {
        // A failure reported at once drops the pending list: nothing more to fetch for it.
        if (!pending_) return;
        if (!entry || cachedIconPath(entry->icon).empty() || iconCached(entry->icon)) continue;
        const std::string icon = entry->icon;
        pending_->missingIcons.insert(icon);
        if (!iconsInFlight_.insert(icon).second) continue;
        downloadFiletoCache(
            icon, "",
            [this, icon](const fs::path&) {
                iconsInFlight_.erase(icon);
                if (pending_) pending_->missingIcons.erase(icon);
                completeIfReady();
            },
            [this, icon] {
                iconsInFlight_.erase(icon);
                // The list cannot be completed now; the next fetch tries again.
                busy_ = false;
                dropPending();
            },
            isUsableIcon);
    }
}

// Each arrived icon takes one name off the pending list's missing ones, so the test costs the
// same however long the list is.
void MgrAds::completeIfReady() {
    if (!busy_ || !pending_ || !pending_->missingIcons.empty()) return;
    Pending done = std::move(*pending_);
    pending_.reset();
    busy_ = false;
    if (!moveIntoPlace(done.file, listPath_)) {
        log.error("mgr_ads: cannot write the ad list", listPath_.string());
        return;
    }
    // What was just moved into place is the complete list: no need to read it back.
    cachedList_ = done.list;
    current_ = std::move(done.list);
    readStamp_ = stampOf(listPath_);
    adbarReady();
    mgr_settings.set(UPDATE_TIME_KEY, Json(platform::Runtime::currentClockSeconds()));
}

void MgrAds::dropPending() {
    if (pending_) removeQuietly(pending_->file);
    pending_.reset();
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

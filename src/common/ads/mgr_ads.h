#pragma once
// The house ad bar: the maker's other apps, fetched from the maker's ad server and kept with
// their icons in the caches area, shown as a bar at the bottom of the main menu; and what the
// server passes on with the list: an update prompt when this app is out of date, and a notice
// shown once per distinct text.
//
// The server is the configuration's `adserverurl` (http or https); without one nothing is
// requested and no bar shows. Network work runs in the background and fails silently.
//
//   mgr_ads.init();                   // at start-up
//   mgr_ads.adbarShow(view());        // the main menu, when it is built
//   mgr_ads.showAdMsg();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/ads/ad_list.h"
#include "common/tui/tui_event.h"
#include "platform/display/group.h"
#include "platform/web/download.h"

namespace sluice {

class MgrAds {
public:
    static constexpr std::string_view LIST_FILE = "ad.jsn";
    static constexpr std::string_view LIST_PATH = "/ad/ad.php";
    static constexpr std::string_view BAR_DOCUMENT = "adbar.tui";
    static constexpr std::string_view READY_EVENT = "adbarready";
    static constexpr std::string_view UPDATE_TIME_KEY = "adbarupdatetime";
    static constexpr std::int64_t REFRESH_SECONDS = 1800;
    // Larger icons are refused when they arrive and not shown when found in the cache.
    static constexpr int ICON_MAX_SIDE = 512;

    // What a download may take; the defaults are the game's, tests shorten them.
    struct Limits {
        long timeoutMs = 10000;
        std::uint64_t listMaxBytes = AD_LIST_MAX_BYTES;
        std::uint64_t iconMaxBytes = 512 * 1024;
    };

    using Success = std::function<void(const std::filesystem::path& cachedFile)>;
    using Failure = std::function<void()>;
    // Looks at a downloaded file before it goes into the cache; false rejects it. Runs on the
    // download thread, so that a slow check holds up no frame: it must not touch the game.
    using Acceptor = std::function<bool(const std::filesystem::path& file)>;

    // Remembers where the cached list lives and this app's product id.
    void init();

    // Builds the bar into group and slides it in; true when it was shown. Without a complete
    // cached list (or without a server) nothing is shown: a download is started instead, and
    // the bar shows the next time. Failures inside are caught and logged.
    bool adbarShow(platform::Group& group);
    // Shows the server's notice when it differs from the one shown last.
    void showAdMsg();
    // Fetches the list and its icons, unless a fetch is under way or (without force) the last
    // complete list is less than REFRESH_SECONDS old.
    void adbarDownload(bool force);
    // True when the cached list can be read and every icon it names is cached; it then becomes
    // the current list. The file is read once and kept; it is read again only when it changed.
    bool adbarCheck();
    // GETs url into the temporary area under a name of its own, then, when accept (if given)
    // takes the file, moves it into the caches area under name (empty: the MD5 of url),
    // replacing any old copy only when complete, and calls success with the cached path. Any
    // failure (network, status, size, rejected file) calls failure. The download's id; 0 when
    // none could start (failure has then been called already).
    platform::DownloadId downloadFiletoCache(const std::string& url, const std::string& name, Success success,
                                             Failure failure, Acceptor accept = {});
    // Tells the current screen that a fresh list with all its icons is in the cache.
    void adbarReady();

    bool busy() const { return busy_; }
    // A list or an icon is on its way.
    bool downloading() const { return busy_ || !iconsInFlight_.empty(); }
    // The last list that passed adbarCheck.
    const std::optional<AdList>& currentList() const { return current_; }
    std::filesystem::path cachedIconPath(const std::string& iconUrl) const;
    // The configured server address without trailing "/"; nothing unless it is http(s).
    static std::optional<std::string> serverBase();
    // The list request's URL, with a fresh random number; nothing without a server address.
    std::optional<std::string> listRequestURL() const;

    void setLimits(Limits limits) { limits_ = limits; }
    // Back to the state before init; downloads under way are ignored when they end.
    void reset();

private:
    struct Pending {
        std::filesystem::path file;  // the list as downloaded, in the temporary area
        AdList list;
        std::set<std::string> missingIcons;  // icon URLs not cached yet
    };
    // Tells whether a file was replaced since it was read.
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const FileStamp&) const = default;
    };
    struct BarSlots;

    void onListDownloaded(const platform::DownloadResult& result, const std::filesystem::path& temp);
    void fetchMissingIcons(const AdList& list);
    void completeIfReady();
    void dropPending();
    void announceVersion(const AdList& list);
    static std::optional<FileStamp> stampOf(const std::filesystem::path& file);
    const AdList* cachedList();
    bool iconCached(const std::string& iconUrl) const;
    bool iconsCached(const AdList& list) const;
    bool showBar(platform::Group& group);
    bool onBarEvent(const TuiEvent& event, const BarSlots& slots);
    platform::DownloadId startDownload(const std::string& url, const std::filesystem::path& destination,
                                       std::uint64_t maxBytes, Acceptor accept,
                                       std::function<void(const platform::DownloadResult&)> done);

    std::filesystem::path listPath_;
    std::optional<std::size_t> ownIndex_;
    bool busy_ = false;
    std::optional<AdList> current_;
    // ad.jsn as last read (nothing when it did not parse), and the file it was read from.
    std::optional<AdList> cachedList_;
    std::optional<FileStamp> readStamp_;
    // A fetched list waiting for its icons; it replaces ad.jsn once they are all cached.
    std::optional<Pending> pending_;
    std::set<std::string> iconsInFlight_;
    Limits limits_;
    // Completions of an earlier reset hold an old token and are ignored.
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

inline MgrAds mgr_ads;

}  // namespace sluice

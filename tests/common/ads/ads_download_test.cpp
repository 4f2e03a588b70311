// Fetching the ad list and its icons from a local ad server: the request, the cache, the
// refresh interval, the busy flag, and what bad answers leave behind.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <regex>

#include "common/ads/ads_env.h"
#include "platform/render/texture.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;
using testing::AdServer;
using testing::AdsEnv;

// The tests drive mgr_ads against the loopback AdServer and then compare what each side recorded:
// the requests the server counted, the files under root_, the events, and the stored update time.
// A fetch goes on after the call that started it, so a test waits for the busy flag to clear, or
// drains the main queue itself, before it looks at results. Several tests build on counts that
// grow over successive fetches, so the order of their steps matters.
class AdsDownload : public AdsEnv {};

TEST_F(AdsDownload, FetchAsksForThisAppAndCachesTheListWithEveryIcon) {
    const Json list = standardList();
    server.setList(list.dump());
    fetch();

    ASSERT_EQ(server.listRequests(), 1u);
    std::smatch match;
    // match keeps iterators into this string, so it must be a named copy that outlives the read of
    // match[1]; listTargets() returns a temporary.
    const std::string target = server.listTargets()[0];
    // regex_match needs the whole target to fit, so an added, missing or reordered parameter fails
    // here.
    ASSERT_TRUE(std::regex_match(target, match, std::regex(R"(/ad/ad\.php\?target=none&pid=1&([0-9]+))"))) << target;
    const int nonce = std::stoi(match[1]);
    EXPECT_GE(nonce, 1);
    EXPECT_LE(nonce, 10000);

    EXPECT_EQ(platform::FileAreas::readFile(cached("ad.jsn")), list.dump());
    // Sluice is this app's own entry, which the bar leaves out, yet its icon is fetched like the
    // others; that makes five icons.
    for (const char* name : {"Brook", "Sluice", "Kiln", "Weir", "Mill"}) {
        EXPECT_TRUE(platform::Texture::load(cachedIcon(name).string())) << name;
        EXPECT_EQ(server.iconRequests(std::string(name) + ".png"), 1) << name;
    }
    EXPECT_EQ(filesIn(root_ / "tmp"), std::vector<std::string>{}) << "nothing left in the temporary area";
    EXPECT_EQ(*events, std::vector<std::string>{"adbarready"});
    // The stored time comes from the runtime's clock, which tests move with rt.advance(), not from
    // the machine's clock.
    EXPECT_EQ(mgr_settings.get("adbarupdatetime"), Json(rt.clockSeconds()));
    ASSERT_TRUE(mgr_ads.currentList());
    EXPECT_EQ(mgr_ads.currentList()->list.size(), 5u);

    // Cached icons are not fetched again.
    fetch();
    // The list is requested anew while the icon total stays at 5, one for each entry. The second
    // event shows that a fetch that needed no icons still counts as complete.
    EXPECT_EQ(server.listRequests(), 2u);
    EXPECT_EQ(server.allIconRequests(), 5);
    EXPECT_EQ(events->size(), 2u);
}

TEST_F(AdsDownload, TheStoreInTheQueryIsThePlatformsOwn) {
    platform::DeviceProfile device = testing::androidDevice();
    device.targetStore = "amazon";
    startOn(device);
    mgr_ads.init();
    server.setList(standardList().dump());
    fetch();
    ASSERT_EQ(server.listRequests(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test that
    // leaves out the changing number at the end.
    EXPECT_EQ(server.listTargets()[0].rfind("/ad/ad.php?target=amazon&pid=1&", 0), 0u) << server.listTargets()[0];
}

TEST_F(AdsDownload, AListIsFetchedAgainOnlyHalfAnHourAfterTheLastCompleteOne) {
    server.setList(standardList().dump());
    mgr_ads.adbarDownload(false);  // never completed before: "absent" is 0, long ago
    waitWhileBusy();
    ASSERT_EQ(server.listRequests(), 0u) << "the clock starts at 0 here, so 0 is not long ago";

    fetch();
    ASSERT_EQ(server.listRequests(), 1u);
    // advance() takes milliseconds: this stops at 1799 s, one second short of the 1800 s interval,
    // so the unforced call must request nothing.
    rt.advance(1799 * 1000.0);
    mgr_ads.adbarDownload(false);
    waitWhileBusy();
    EXPECT_EQ(server.listRequests(), 1u);

    // The last second brings the age to exactly 1800 s, which already counts as due.
    rt.advance(1000);
    mgr_ads.adbarDownload(false);
    waitWhileBusy();
    EXPECT_EQ(server.listRequests(), 2u);
    EXPECT_EQ(mgr_settings.get("adbarupdatetime"), Json(1800));

    // A time ahead of the clock (the clock was set back) does not hold the refresh off.
    mgr_settings.set("adbarupdatetime", Json(999999));
    mgr_ads.adbarDownload(false);
    waitWhileBusy();
    // With 999999 stored and the clock at 1800 the age is negative. A bare "age below 1800" test
    // would block refreshes until the clock caught up.
    EXPECT_EQ(server.listRequests(), 3u);
}

TEST_F(AdsDownload, TheBusyFlagHoldsOffASecondFetchUntilTheFirstHasEnded) {
    // The held answer keeps the first request in flight, so the second call is sure to find the
    // flag set on a machine of any speed.
    server.setList(AdServer::Answer{200, standardList().dump(), true});
    mgr_ads.adbarDownload(true);
    EXPECT_TRUE(mgr_ads.busy());
    mgr_ads.adbarDownload(true);
    // The release has to come before the wait, as the held request would otherwise keep the fetch
    // busy.
    server.release();
    waitWhileBusy();
    // One request means the second call was dropped, not queued for later; the fetch below shows
    // that the flag was cleared again.
    EXPECT_EQ(server.listRequests(), 1u);
    fetch();
    EXPECT_EQ(server.listRequests(), 2u);
}

TEST_F(AdsDownload, WithoutAWebServerAddressNothingIsRequestedAndNoBarShows) {
    server.setList(standardList().dump());
    fetch();
    // A complete list is cached at this point, so a refusal in the loop can come only from the
    // address.
    ASSERT_TRUE(mgr_ads.adbarCheck());
    const std::string addresses[] = {"", "ftp://127.0.0.1/", "file:///tmp", "127.0.0.1", "javascript:x"};
    for (const std::string& address : addresses) {
        cfg.set("adserverurl", address);
        auto group = std::make_shared<platform::Group>();
        EXPECT_FALSE(mgr_ads.adbarShow(*group)) << address;
        EXPECT_EQ(group->numChildren(), 0u);
        mgr_ads.adbarDownload(true);
        // Checked without waiting: a refused address must not start a fetch at all, not even one
        // that fails soon after.
        EXPECT_FALSE(mgr_ads.busy()) << address;
    }
    EXPECT_EQ(server.listRequests(), 1u);
    EXPECT_EQ(server.allIconRequests(), 5);
}

TEST(AdsShippedConfiguration, NamesNoAdServerForAnyStore) {
    const auto text = platform::FileAreas::readFile(fs::path(SLUICE_BUILD_RES) / "dat/cfgex.jsn");
    ASSERT_TRUE(text);
    // at() throws when the key is absent, so a renamed setting fails the test instead of leaving
    // the loop with nothing to check.
    const Json record = Json::parse(*text).at("adserverurl");
    for (const auto& [field, value] : record.items()) {
        if (field != "type") {
            EXPECT_EQ(value, "") << field;
        }
    }
}

// What one bad answer is, and how to set it up.
struct BadAnswer {
    const char* name;
    // Runs twice for each case, once over a filled cache and once over an empty one, so it must be
    // repeatable and must not rely on what the first run left.
    std::function<void(AdsEnv& env, AdServer& server, const Json& goodList)> arrange;
};

class AdsBadAnswers : public AdsEnv {
protected:
    // Drops the list in memory as well as the cached files, since either could still supply a bar.
    // The address is set again because a case may have pointed it elsewhere, and init() comes last
    // so that it finds the empty cache.
    void startAfresh() {
        mgr_ads.reset();
        fs::remove_all(root_ / "caches");
        fs::create_directories(root_ / "caches");
        cfg.set("adserverurl", server.base());
        mgr_ads.init();
    }
    // Serves the good list with one more entry whose icon is the given answer.
    static void newEntryWithIcon(AdsEnv& env, AdServer& server, Json list, std::optional<std::string> bytes) {
        Json extra = {{"icon", server.iconURL("Extra.png")}, {"name", "Extra"}, {"url", "https://maker.test/extra"}};
        // list is this call's own copy, so the good list shared by the cases stays as it was.
        list["list"].push_back(extra);
        if (bytes) server.setIcon("Extra.png", *bytes);
        server.setList(list.dump());
        (void)env;
    }
};

// The start of a PNG that claims 30000 by 30000 pixels, with no picture behind it.
std::string hugePngHeader() {
    // The explicit length 29 is needed because the literal contains zero bytes, at which a plain C
    // string would end. Width and height are big-endian: 0x7530 is 0x75 * 256 + 0x30 = 29952 + 48
    // = 30000.
    std::string head("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0", 29);
    return head + std::string(4, '\0') + std::string(100000, '\x55');
}

TEST_F(AdsBadAnswers, LeaveNoBarOrTheLastCompleteBarAndNothingHalfWritten) {
    const Json good = standardList();
    const std::string bigIcon = icon(600, 600, {90, 90, 90, 255});
    // Where possible a case is bad in one respect only. The 404 answer, for example, carries the
    // good list as its body, so the status alone has to rule it out.
    const BadAnswer cases[] = {
        {"404", [](AdsEnv&, AdServer& s, const Json& l) { s.setList(AdServer::Answer{404, l.dump(), {}}); }},
        {"500", [](AdsEnv&, AdServer& s, const Json&) { s.setList(AdServer::Answer{500, "", {}}); }},
        {"empty body", [](AdsEnv&, AdServer& s, const Json&) { s.setList(""); }},
        {"broken JSON", [](AdsEnv&, AdServer& s, const Json&) { s.setList(R"({"list": [{"icon": )"); }},
        {"no list", [](AdsEnv&, AdServer& s, const Json&) { s.setList(R"({"ver": 9})"); }},
        {"10 MiB", [](AdsEnv&, AdServer& s, const Json&) {
             // Well-formed JSON with an empty list, which the bar accepts at normal size; only the
             // 10485760 bytes of padding make it bad.
             s.setList(R"({"list": [], "pad": ")" + std::string(10u << 20, 'x') + "\"}");
         }},
        {"slow", [](AdsEnv&, AdServer& s, const Json& l) {
             // The client gives up after 300 ms, while the server holds the answer until another
             // one is set.
             mgr_ads.setLimits({.timeoutMs = 300});
             s.setList(AdServer::Answer{200, l.dump(), true});
         }},
        {"closed port", [](AdsEnv&, AdServer&, const Json&) {
             std::string closed;
             {
                 // The inner server takes a free port and gives it up at the end of the block, so
                 // the address copied from it is well formed but has no listener.
                 AdServer gone;
                 closed = gone.base();
             }
             cfg.set("adserverurl", closed);
         }},
        {"icon not an image", [](AdsEnv& e, AdServer& s, const Json& l) { newEntryWithIcon(e, s, l, "GIF89a not really"); }},
        {"icon too large", [](AdsEnv& e, AdServer& s, const Json& l) {
             newEntryWithIcon(e, s, l, std::string(600 * 1024, '\x89'));
         }},
        {"icon missing", [](AdsEnv& e, AdServer& s, const Json& l) { newEntryWithIcon(e, s, l, std::nullopt); }},
        {"icon larger than 512 by 512", [bigIcon](AdsEnv& e, AdServer& s, const Json& l) {
             newEntryWithIcon(e, s, l, bigIcon);
         }},
        {"icon claiming 30000 by 30000", [](AdsEnv& e, AdServer& s, const Json& l) {
             newEntryWithIcon(e, s, l, hugePngHeader());
         }},
    };
    for (const BadAnswer& bad : cases) {
        SCOPED_TRACE(bad.name);
        // With a complete list cached, the bad answer changes nothing in the cache.
        startAfresh();
        server.setList(good.dump());
        fetch();
        // Taken after the good fetch and before the bad one, as the state the bad answer must
        // leave untouched.
        const auto listBefore = platform::FileAreas::readFile(cached("ad.jsn"));
        const auto cacheBefore = filesIn(root_ / "caches");
        const std::size_t eventsBefore = events->size();
        bad.arrange(*this, server, good);
        fetch();
        EXPECT_EQ(platform::FileAreas::readFile(cached("ad.jsn")), listBefore);
        EXPECT_EQ(filesIn(root_ / "caches"), cacheBefore);
        EXPECT_EQ(filesIn(root_ / "tmp"), std::vector<std::string>{});
        EXPECT_EQ(events->size(), eventsBefore) << "no adbarready";
        EXPECT_TRUE(mgr_ads.adbarShow(*std::make_shared<platform::Group>())) << "the last complete bar";

        // On a first run it leaves no list and no bar.
        startAfresh();
        bad.arrange(*this, server, good);
        fetch();
        EXPECT_FALSE(fs::exists(cached("ad.jsn")));
        EXPECT_EQ(filesIn(root_ / "tmp"), std::vector<std::string>{});
        auto firstMenu = std::make_shared<platform::Group>();
        EXPECT_FALSE(mgr_ads.adbarShow(*firstMenu));
        // Without a list adbarShow() itself starts another fetch. Waiting for it shows that a late
        // result adds nothing to the group, and keeps it from running into the next case.
        waitWhileBusy();
        EXPECT_EQ(firstMenu->numChildren(), 0u);
        EXPECT_EQ(rt.alerts().count(), 0u);
    }
}

TEST_F(AdsBadAnswers, EveryMenuVisitWithoutACompleteListTriesAgain) {
    server.setList(AdServer::Answer{500, "", {}});
    auto menu = std::make_shared<platform::Group>();
    for (int visit = 1; visit <= 3; ++visit) {
        EXPECT_FALSE(mgr_ads.adbarShow(*menu));
        waitWhileBusy();
        // One request for each visit: a failed fetch does not start the half-hour interval, which
        // counts from the last complete one.
        EXPECT_EQ(server.listRequests(), static_cast<std::size_t>(visit));
    }
    server.setList(standardList().dump());
    // The return value tells whether a bar was shown by this call, so it is false even though the
    // fetch it starts will succeed.
    EXPECT_FALSE(mgr_ads.adbarShow(*menu)) << "fetched now, shown next time";
    waitWhileBusy();
    EXPECT_EQ(menu->numChildren(), 0u);
    EXPECT_EQ(*events, std::vector<std::string>{"adbarready"});
    EXPECT_TRUE(mgr_ads.adbarShow(*menu));
    EXPECT_EQ(menu->numChildren(), 1u);
}

// A list longer than the bar could ever use is fetched only as far as the cap, and says so.
TEST_F(AdsDownload, OnlyTheFirstAppsUpToTheCapAreFetched) {
    const std::string picture = icon(64, 64, {64, 146, 214, 255});
    Json list = {{"list", Json::array()}};
    for (int i = 0; i < 200; ++i) {
        const std::string name = "App" + std::to_string(i);
        server.setIcon(name + ".png", picture);
        list["list"].push_back(entry(name));
    }
    server.setList(list.dump());
    fetch();
    // Exactly the cap, so icons of later entries are not even requested; the list kept in memory
    // is cut to the same length.
    EXPECT_EQ(server.allIconRequests(), static_cast<int>(AD_LIST_MAX_ENTRIES));
    ASSERT_TRUE(mgr_ads.currentList());
    EXPECT_EQ(mgr_ads.currentList()->list.size(), AD_LIST_MAX_ENTRIES);
    EXPECT_EQ(*events, std::vector<std::string>{"adbarready"});
    // The log names the length the server sent, 200, not the number kept.
    EXPECT_NE(errorLog().find("200 apps"), std::string::npos) << errorLog();
    EXPECT_TRUE(mgr_ads.adbarShow(*std::make_shared<platform::Group>()));
}

// Whether a downloaded file may go into the cache is decided on the download thread: a
// picture is decoded there, never while a frame waits.
TEST_F(AdsDownload, TheCheckOfADownloadedFileRunsOffTheEventThread) {
    server.setIcon("Brook.png", icon(120, 120, {214, 92, 64, 255}));
    const auto eventThread = std::this_thread::get_id();
    // The check writes these from another thread, hence atomics. done is a plain bool, which is
    // right only while both callbacks run on this thread, out of drain() in the loop below.
    std::atomic<bool> checkedHere{false}, checked{false};
    bool done = false;
    // Success and failure both set done, so the loop ends either way; the cached file at the end
    // tells them apart.
    mgr_ads.downloadFiletoCache(
        server.iconURL("Brook.png"), "", [&](const fs::path&) { done = true; }, [&] { done = true; },
        [&](const fs::path&) {
            checked = true;
            checkedHere = std::this_thread::get_id() == eventThread;
            return true;
        });
    // The deadline turns a callback that never comes into a failed assertion instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < until) {
        rt.mainQueue().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(checkedHere);
    EXPECT_TRUE(fs::is_regular_file(cachedIcon("Brook")));
}

// Links planted in the temporary area under every name the downloads could take do not lead
// them into other files.
TEST_F(AdsDownload, DownloadsNeverWriteThroughLinksInTheTemporaryArea) {
    const Json list = standardList();
    server.setList(list.dump());
    const fs::path tmp = root_ / "tmp";
    const fs::path victim = root_ / "victim.txt";
    fs::create_directories(tmp);
    write(victim, "the player's own file");
    std::vector<std::string> names{std::string(MgrAds::LIST_FILE)};
    for (const char* name : {"Brook", "Sluice", "Kiln", "Weir", "Mill"}) {
        names.push_back(platform::md5Hex(server.iconURL(std::string(name) + ".png")));
    }
    for (const std::string& name : names) {
        fs::create_symlink(victim, tmp / name);
        // One list and five icons make six downloads, so ids 1 to 20 leave ample room for the
        // numbers in the partial files' names. Each of the six names gets 21 links, 126 in all.
        for (int id = 1; id <= 20; ++id) fs::create_symlink(victim, tmp / ("." + name + "." + std::to_string(id) + ".part"));
    }
    const std::size_t planted = filesIn(tmp).size();

    fetch();
    EXPECT_EQ(platform::FileAreas::readFile(victim), "the player's own file");
    EXPECT_EQ(platform::FileAreas::readFile(cached("ad.jsn")), list.dump());
    EXPECT_TRUE(mgr_ads.adbarShow(*std::make_shared<platform::Group>()));
    EXPECT_EQ(filesIn(tmp).size(), planted) << "the links stay links, and nothing else is left";
    // symlink_status() looks at the link itself; following it would report the victim's type and
    // hide a link replaced by a regular file.
    for (const auto& file : fs::directory_iterator(tmp)) EXPECT_TRUE(fs::is_symlink(file.symlink_status())) << file.path();
}

}  // namespace
}  // namespace sluice

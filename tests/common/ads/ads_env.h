#pragma once
// The social environment with a local ad server configured as the maker's, the bar's layout and
// pictures from the build, a screen that writes down the events it is sent, and helpers that
// make small icons and ad lists.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ads/ad_server.h"
#include "common/ads/mgr_ads.h"
#include "common/social/social_env.h"
#include "common/tui/mgr_tui.h"
#include "platform/core/sdl_handles.h"
#include "platform/crypto/md5.h"
#include "platform/scene/scene_manager.h"

namespace sluice::testing {

// A screen that only remembers the events it is sent.
class EventProbeScene : public platform::Scene {
public:
    explicit EventProbeScene(std::shared_ptr<std::vector<std::string>> events) : events_(std::move(events)) {}
    void onEvent(const std::string& name) override { events_->push_back(name); }

private:
    std::shared_ptr<std::vector<std::string>> events_;
};

class AdsEnv : public SocialEnv {
protected:
    // This app is product 1: the second entry of every list.
    static constexpr int PRODUCT_ID = 1;

    void SetUp() override {
        SocialEnv::SetUp();
        // A proxy from the environment would take loopback requests elsewhere.
        ::setenv("NO_PROXY", "127.0.0.1", 1);
        ASSERT_TRUE(server.listening());
        copyShipped("adbar.tui");
        for (const auto& file : fs::directory_iterator(fs::path(SLUICE_BUILD_RES) / "images")) {
            const std::string name = file.path().filename().string();
            if (name.rfind("adbar_", 0) == 0) copyShipped("images/" + name);
        }
        cfg.set("adserverurl", server.base());
        cfg.set("productid", PRODUCT_ID);
        cfg.set("ver", "1.0");
        cfg.set("supportemail", "support@maker.test");
        cfg.set("weibourl", "https://weibo.maker.test/sluice");
        cfg.set("facebookurl", "https://facebook.maker.test/sluice");
        cfg.set("twitterurl", "https://twitter.maker.test/sluice");
        cfg.set("websiteurl", "https://maker.test/games");
        mgr_ads.init();

        rt.scenes().registerScene("probe", [events = events] { return std::make_unique<EventProbeScene>(events); });
        rt.scenes().gotoScene("probe");
    }

    // A PNG of w by h pixels: a frame of one colour around a lighter square.
    std::string icon(int w, int h, SDL_Color colour) const {
        const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, 255));
        SDL_Rect inner{w / 4, h / 4, w / 2, h / 2};
        SDL_FillRect(s.get(), &inner, SDL_MapRGBA(s->format, 255, 255, 255, 200));
        const fs::path file = root_ / "icon.png";
        IMG_SavePNG(s.get(), file.c_str());
        return platform::FileAreas::readFile(file).value_or("");
    }

    // An entry whose icon the server serves as NAME.png.
    Json entry(const std::string& name) const {
        return {{"icon", server.iconURL(name + ".png")}, {"name", name}, {"url", "https://maker.test/app/" + name}};
    }
    // Serves an icon for every entry of the names.
    void serveIcons(const std::vector<std::string>& names) {
        const SDL_Color colours[] = {{214, 92, 64, 255}, {64, 146, 214, 255}, {92, 176, 84, 255},
                                     {226, 176, 52, 255}, {150, 96, 196, 255}};
        for (std::size_t i = 0; i < names.size(); ++i) server.setIcon(names[i] + ".png", icon(120, 120, colours[i % 5]));
    }
    // Brook is product 0, this app ("Sluice") product 1, then Kiln, Weir and Mill.
    Json standardList() {
        serveIcons({"Brook", "Sluice", "Kiln", "Weir", "Mill"});
        return {{"list", {entry("Brook"), entry("Sluice"), entry("Kiln"), entry("Weir"), entry("Mill")}},
                {"ver", "1.0"}, {"newver_url", "https://maker.test/sluice/new"}, {"newver_msg", "A new Sluice is out."}};
    }

    // Runs completions until the list and icon downloads have ended (at most 10 s of real time).
    void waitWhileBusy() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            rt.mainQueue().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (mgr_ads.downloading() && std::chrono::steady_clock::now() < until);
        // Not busy is not enough: the icons of a list that failed may still be on their way.
        ASSERT_FALSE(mgr_ads.downloading()) << "the download did not end";
    }
    // A forced fetch of whatever the server now answers, to its end.
    void fetch() {
        mgr_ads.adbarDownload(true);
        waitWhileBusy();
    }

    std::string lastOpened() const {
        const auto urls = openedURLs();
        return urls.empty() ? std::string() : urls.back();
    }

    fs::path cached(const std::string& name) const { return root_ / "caches" / name; }
    fs::path cachedIcon(const std::string& entryName) const {
        return cached(platform::md5Hex(server.iconURL(entryName + ".png")));
    }
    // The names of the files in an area's folder (none when it does not exist).
    std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(folder, ec)) names.push_back(f.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    AdServer server;
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

}  // namespace sluice::testing

// The bar on a screen: which apps it shows and where, what its buttons open, the update
// prompt and the server notice, and a picture of it on the three screen shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "common/ads/ads_env.h"
#include "common/tui/layout_object.h"
#include "common/widgets/ui_label.h"
#include "platform/display/image.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;
using platform::DisplayObject;
using testing::AdsEnv;

class AdsBar : public AdsEnv {
protected:
    // Shows the bar of the cached list on the current screen; its root, or nullptr.
    DisplayObject* showBar() {
        platform::Group& view = rt.scenes().current()->view();
        if (!mgr_ads.adbarShow(view)) return nullptr;
        return view.numChildren() ? view.children().back().get() : nullptr;
    }
    static DisplayObject* iconGroup(DisplayObject& bar, int k) { return tui_all(bar, "icon_" + std::to_string(k)); }
    // The captions of the shown icon groups, in slot order.
    static std::vector<std::string> captions(DisplayObject& bar) {
        std::vector<std::string> out;
        for (int k = 1; k <= 3; ++k) {
            DisplayObject* group = iconGroup(bar, k);
            if (group && group->isVisible) out.push_back(tui_find<Label>(*group, "lblCaption")->getText());
        }
        return out;
    }
    void press(DisplayObject& object) { rt.touches().pressCentre(object); }
};

TEST_F(AdsBar, ShowsThreeOtherAppsAndSlidesInAtTheBottom) {
    server.setList(standardList().dump());
    fetch();
    DisplayObject* bar = showBar();
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->x, 320);
    EXPECT_DOUBLE_EQ(bar->y, 960 + 100);
    rt.advance(400);
    EXPECT_GT(bar->y, 950);
    EXPECT_LT(bar->y, 1060);
    rt.advance(500);
    EXPECT_DOUBLE_EQ(bar->y, 950);
    EXPECT_NEAR(bar->contentBounds().yMax, 950, 1) << "its lower edge";

    const auto shown = captions(*bar);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        DisplayObject* group = iconGroup(*bar, k);
        auto* picture = tui_find<platform::Image>(*group, "sprIcon");
        ASSERT_TRUE(picture) << k;
        // Fitted into 88 units, centred across the 112-unit group, 10 below its top.
        const auto box = picture->contentBounds();
        const auto origin = group->localToContent(0, 0);
        EXPECT_NEAR(box.width(), 88, 1e-6);
        EXPECT_NEAR(box.xMin - origin.x, (112 - 88) / 2.0, 1e-6);
        EXPECT_NEAR(box.yMin - origin.y, 10, 1e-6);
    }

    // This app's own entry never shows; the others all get their turn.
    std::set<std::string> seen;
    for (int visit = 0; visit < 30; ++visit) {
        bar->removeSelf();
        bar = showBar();
        ASSERT_TRUE(bar);
        for (const auto& name : captions(*bar)) seen.insert(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Brook", "Kiln", "Weir", "Mill"}));
}

TEST_F(AdsBar, WithFewerAppsTheBarShowsWhatThereIsCloseTogether) {
    serveIcons({"Brook", "Sluice", "Kiln"});
    Json noIcon = entry("Weir");
    noIcon.erase("icon");
    struct Case {
        Json list;
        std::size_t shown;
    };
    const Case cases[] = {
        {Json::array(), 0},
        {Json::array({entry("Brook")}), 1},
        {Json::array({entry("Brook"), entry("Sluice")}), 1},
        {Json::array({entry("Brook"), entry("Sluice"), entry("Kiln")}), 2},
        {Json::array({entry("Brook"), entry("Sluice"), entry("Kiln"), noIcon}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.dump());
        server.setList(Json{{"list", c.list}}.dump());
        fetch();
        DisplayObject* bar = showBar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(captions(*bar).size(), c.shown);
        for (int k = 1; k <= 3; ++k) {
            DisplayObject* group = iconGroup(*bar, k);
            if (c.shown == 1 && group->isVisible) {
                EXPECT_DOUBLE_EQ(group->x, 132) << "in the middle slot";
            }
        }
        bar->removeSelf();
    }
}

TEST_F(AdsBar, ButtonsOpenTheConfiguredLinksAndIconsTheirApps) {
    server.setList(standardList().dump());
    fetch();
    DisplayObject* bar = showBar();
    ASSERT_TRUE(bar);
    rt.advance(900);
    const std::pair<const char*, const char*> links[] = {
        {"btnMail", "mailto:support@maker.test"},
        {"btnWeibo", "https://weibo.maker.test/sluice"},
        {"btnFacebook", "https://facebook.maker.test/sluice"},
        {"btnTwitter", "https://twitter.maker.test/sluice"},
        {"btnMore", "https://maker.test/games"},
    };
    for (const auto& [id, url] : links) {
        press(*tui_all(*bar, id));
        EXPECT_EQ(lastOpened(), url) << id;
    }
    for (int k = 1; k <= 3; ++k) {
        DisplayObject* group = iconGroup(*bar, k);
        press(*tui_all(*group, "btnIcon"));
        EXPECT_EQ(lastOpened(), "https://maker.test/app/" + captions(*bar)[static_cast<std::size_t>(k - 1)]);
    }

    // Without a current list an icon press does nothing.
    const std::size_t opened = openedURLs().size();
    mgr_ads.reset();
    press(*tui_all(*iconGroup(*bar, 1), "btnIcon"));
    EXPECT_EQ(openedURLs().size(), opened);
}

TEST_F(AdsBar, ButtonsWithoutALinkAreNotShown) {
    server.setList(standardList().dump());
    fetch();
    cfg.set("supportemail", "");
    cfg.set("weibourl", "");
    cfg.set("twitterurl", "javascript:alert(1)");
    DisplayObject* bar = showBar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(tui_all(*bar, "btnMail")->isVisible);
    EXPECT_FALSE(tui_all(*bar, "btnWeibo")->isVisible);
    EXPECT_FALSE(tui_all(*bar, "btnTwitter")->isVisible);
    EXPECT_TRUE(tui_all(*bar, "btnFacebook")->isVisible);
    EXPECT_TRUE(tui_all(*bar, "btnMore")->isVisible);
}

// The list is read once and kept; a visit to the menu reads it again only when the file has
// been replaced since (by another copy of the game).
TEST_F(AdsBar, AVisitReadsTheCachedListOnlyWhenTheFileChanged) {
    server.setList(standardList().dump());
    fetch();
    mgr_ads.reset();
    mgr_ads.init();
    DisplayObject* bar = showBar();
    ASSERT_TRUE(bar);
    bar->removeSelf();

    // Same size, same time stamp, other bytes: taken as the same file, not read.
    const fs::path list = cached("ad.jsn");
    const auto stamp = fs::last_write_time(list);
    const auto size = fs::file_size(list);
    write(list, std::string(size, ' '));
    fs::last_write_time(list, stamp);
    for (int visit = 0; visit < 3; ++visit) {
        bar = showBar();
        ASSERT_TRUE(bar) << visit;
        EXPECT_EQ(captions(*bar).size(), 3u);
        bar->removeSelf();
    }
    // Changed on disk: read again, and now it holds no list.
    fs::last_write_time(list, stamp + std::chrono::seconds(5));
    EXPECT_FALSE(showBar());
}

// An icon in the cache that is too large to show (kept from an older game, or put there by
// hand) is treated as missing: its app is never shown.
TEST_F(AdsBar, AnOversizedCachedIconIsNeverShown) {
    server.setList(standardList().dump());
    fetch();
    write(cachedIcon("Brook"), icon(600, 600, {200, 10, 10, 255}));
    std::set<std::string> seen;
    for (int visit = 0; visit < 30; ++visit) {
        DisplayObject* bar = showBar();
        ASSERT_TRUE(bar);
        for (const auto& name : captions(*bar)) seen.insert(name);
        bar->removeSelf();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Kiln", "Weir", "Mill"}));
}

class AdsPrompts : public AdsEnv {
protected:
    void serveList(Json fields) {
        Json list = standardList();
        list.erase("ver");
        for (auto& [key, value] : fields.items()) list[key] = value;
        server.setList(list.dump());
    }
    const platform::AlertManager::Info* topAlert() { return rt.alerts().topmost(); }
};

TEST_F(AdsPrompts, ANewerVersionPromptsOnEveryFetchAndHoldsTheNoticeBack) {
    struct Case {
        Json ver;
        bool prompt;
    };
    const Case cases[] = {{"2.0", true}, {1.5, true}, {"1.0", false}, {0.5, false}, {nullptr, false}, {"soon", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver.dump());
        mgr_settings.set("ad_msg", std::nullopt);
        Json fields = {{"ad_msg", "Spring sale"}, {"ad_url", "https://maker.test/sale"}};
        if (!c.ver.is_null()) fields["ver"] = c.ver;
        serveList(fields);
        fetch();
        const auto* alert = topAlert();
        EXPECT_EQ(alert != nullptr, c.prompt);
        EXPECT_EQ(mgr_settings.get("ad_msg").has_value(), !c.prompt) << "the notice is taken over without a prompt";
        if (!alert) continue;
        EXPECT_EQ(alert->title, "Update");
        EXPECT_EQ(alert->message, "A new Sluice is out.");
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Update", "Next time"}));
        const std::size_t opened = openedURLs().size();
        ASSERT_TRUE(rt.alerts().pressButton(2));
        EXPECT_EQ(openedURLs().size(), opened) << "Next time opens nothing";
        fetch();
        ASSERT_TRUE(topAlert()) << "asked again on the next fetch";
        ASSERT_TRUE(rt.alerts().pressButton(1));
        EXPECT_EQ(openedURLs().back(), "https://maker.test/sluice/new");
    }

    // A newer version without an address to update from asks nothing.
    serveList({{"ver", 3}, {"newver_url", "file:///tmp/x"}});
    fetch();
    EXPECT_EQ(topAlert(), nullptr);
}

TEST_F(AdsPrompts, ANoticeShowsOnceForEachNewText) {
    serveList({{"ver", 1}, {"ad_msg", "Spring sale"}, {"ad_url", "https://maker.test/sale"}});
    fetch();
    mgr_ads.showAdMsg();
    const auto* alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "Spring sale");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(mgr_settings.get("last_ad_msg"), Json("Spring sale")) << "stored as soon as shown";
    ASSERT_TRUE(rt.alerts().pressButton(1));
    EXPECT_EQ(lastOpened(), "https://maker.test/sale");

    mgr_ads.showAdMsg();
    fetch();
    mgr_ads.showAdMsg();
    EXPECT_EQ(rt.alerts().count(), 0u) << "the same text is not shown again";

    serveList({{"ver", 1}, {"ad_msg", "Summer sale"}, {"ad_url", "https://maker.test/summer"}});
    fetch();
    mgr_ads.showAdMsg();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message, "Summer sale");
    const std::size_t opened = openedURLs().size();
    ASSERT_TRUE(rt.alerts().pressButton(2));
    EXPECT_EQ(openedURLs().size(), opened) << "Cancel opens nothing";
    mgr_ads.showAdMsg();
    EXPECT_EQ(rt.alerts().count(), 0u);
}

// The average colour of a square of the picture around (x, y).
platform::Color averageAround(const platform::Texture& picture, int x, int y, int radius = 2) {
    const SDL_Surface* s = picture.surface();
    int r = 0, g = 0, b = 0, n = 0;
    for (int py = y - radius; py <= y + radius; ++py) {
        for (int px = x - radius; px <= x + radius; ++px) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + py * s->pitch;
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[px], s->format, &cr, &cg, &cb, &ca);
            r += cr, g += cg, b += cb, ++n;
        }
    }
    return platform::Color{static_cast<Uint8>(r / n), static_cast<Uint8>(g / n), static_cast<Uint8>(b / n), 255};
}

// Pictures of the bar over the menu's background for a person to look at, on each screen
// shape; the panel and the icons are checked where they must be.
TEST_F(AdsBar, PictureOnEveryScreenShape) {
    server.setList(standardList().dump());
    fetch();
    const bool haveBackground = fs::exists(fs::path(SLUICE_BUILD_RES) / "images/menu_bg.png");
    if (haveBackground) copyShipped("images/menu_bg.png");
    const char* dirEnv = std::getenv("SLUICE_SCREENSHOT_DIR");
    const fs::path dir = dirEnv ? fs::path(dirEnv) : root_;
    for (const auto& [w, h] : {std::pair{640, 960}, std::pair{640, 1136}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        platform::Runtime screen(platform::RuntimeOptions{static_cast<double>(w), static_cast<double>(h)});
        auto view = std::make_shared<platform::Group>();
        screen.stage().insert(view);
        if (haveBackground) {
            if (auto* bg = mgr_res.newImage("images/menu_bg.png", view.get())) bg->x = w / 2.0, bg->y = h / 2.0;
        }
        ASSERT_TRUE(mgr_ads.adbarShow(*view));
        screen.advance(1000);
        auto renderer = platform::Renderer::createOffscreen(w, h);
        ASSERT_TRUE(renderer);
        renderer->background = platform::Color{143, 208, 245, 255};
        renderer->render(screen);
        const fs::path file = dir / ("adbar_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        ASSERT_TRUE(renderer->savePNG(file.string()));

        auto shot = platform::Texture::load(file.string());
        ASSERT_TRUE(shot);
        const int left = w / 2 - 310, top = h - 10 - 150;
        const platform::Color panel = averageAround(*shot, left + 20, top + 75);
        EXPECT_GT(panel.r, 230);
        EXPECT_GT(panel.g, 215);
        EXPECT_GT(panel.b, 170);
        // Each icon's coloured frame, 6 units in from its left edge, at mid height.
        for (int k = 0; k < 3; ++k) {
            const platform::Color frame = averageAround(*shot, left + 16 + 116 * k + 12 + 6, top + 8 + 10 + 44, 1);
            EXPECT_LT(std::min({frame.r, frame.g, frame.b}), 180) << "icon " << k + 1;
        }
    }
}

}  // namespace
}  // namespace sluice

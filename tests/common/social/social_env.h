#pragma once
// The core environment with what the social services reach: a headless runtime for alerts, a
// web service that records opened links, the shipped string tables and a game network double
// that logs in when told to.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/core_test_env.h"
#include "common/social/mgr_beat.h"
#include "common/social/mgr_gamenetworks.h"
#include "common/social/mgr_remindercheck.h"
#include "platform/alert/alert_manager.h"
#include "platform/runtime/runtime.h"
#include "platform/services/game_network.h"
#include "platform/web/web.h"

namespace sluice::testing {

// A game network that logs in: every request is written down, and the test decides when a
// login event comes.
class LoggingInGameNetwork : public platform::GameNetwork {
public:
    struct Score {
        std::string category;
        long long value = 0;
        bool operator==(const Score&) const = default;
    };
    struct Unlock {
        std::string identifier;
        double percent = 0;
        bool banner = false;
        bool operator==(const Unlock&) const = default;
    };

    void init(const std::string& provider, std::function<void(const platform::GameNetworkEvent&)> listener) override {
        providers.push_back(provider);
        listener_ = std::move(listener);
    }
    void setHighScore(const std::string& category, long long value) override { scores.push_back({category, value}); }
    void unlockAchievement(const std::string& identifier, double percent, bool banner) override {
        unlocks.push_back({identifier, percent, banner});
    }
    void show(const std::string& screen) override { screens.push_back(screen); }

    // A login event: with an alias the player is in, without one the login failed.
    void login(const std::string& alias = "Player 1") {
        ASSERT_TRUE(listener_) << "the game network was never started";
        listener_(platform::GameNetworkEvent{alias});
    }
    void loginFails() { login(""); }

    std::vector<std::string> providers;
    std::vector<Score> scores;
    std::vector<Unlock> unlocks;
    std::vector<std::string> screens;

private:
    std::function<void(const platform::GameNetworkEvent&)> listener_;
};

inline platform::DeviceProfile iosDevice() {
    platform::DeviceProfile device;
    device.os = platform::OperatingSystem::IOS;
    device.simulator = false;
    device.modelName = "iPhone";
    return device;
}

inline platform::DeviceProfile androidDevice() {
    platform::DeviceProfile device;
    device.os = platform::OperatingSystem::Android;
    device.simulator = false;
    device.modelName = "Phone";
    return device;
}

// What a start on another device finds anew: the social services drop what they knew.
inline void resetSocialServices() {
    mgr_gamenetworks.reset();
    mgr_remindercheck.reset();
    mgr_beat.reset();
}

class SocialEnv : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        copyShipped("dat/defsettings.jsn");
        copyShipped("lang/lang.jsn");
        for (const std::string& language : shippedLanguages()) copyShipped("lang/lang_" + language + ".jsn");
        attachServices();
        mgr_settings.init();
        mgr_lang.useLanguage("en");
    }

    // Runs as another device; the settings and strings are read again, as at a start.
    void startOn(const platform::DeviceProfile& device) {
        resetSocialServices();
        makePlatform(device);
        attachServices();
        mgr_settings.init();
        mgr_lang.useLanguage("en");
    }

    const platform::AlertManager::Info* alert() { return rt.alerts().topmost(); }
    std::vector<std::string> openedURLs() const {
        std::vector<std::string> urls;
        for (const auto& opened : web->openedURLs()) urls.push_back(opened.url);
        return urls;
    }

    platform::Runtime rt{platform::RuntimeOptions{640, 960}};
    std::unique_ptr<platform::Web> web;
    LoggingInGameNetwork network;

private:
    void attachServices() {
        web = std::make_unique<platform::Web>(rt.mainQueue(), true);
        platform_->setWeb(web.get());
        platform_->setGameNetwork(&network);
    }
};

}  // namespace sluice::testing

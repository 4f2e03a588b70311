#pragma once
// The social environment with doubles of the sharing services: a Facebook that writes down its
// calls and answers only when the test says so, and share sheets (mail, tweet, Instagram) that
// record what they were given. The desktop's real mail composer can stand in for the double.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/analytics/mgr_analytics.h"
#include "common/social/mgr_facebook.h"
#include "common/social/mgr_share.h"
#include "common/social/social_env.h"
#include "platform/services/social.h"

namespace sluice::testing {

class RecordingFacebook : public platform::Facebook {
public:
    struct Login {
        std::string appId;
        std::vector<std::string> permissions;
    };
    struct Call {
        std::string target;  // dialog action or request path
        std::string method;  // "" for dialogs
        std::map<std::string, std::string> params;
    };

    void login(const std::string& appId, const std::vector<std::string>& permissions,
               platform::FacebookListener listener) override {
        logins.push_back({appId, permissions});
        listener_ = std::move(listener);
    }
    void logout() override {
        ++logouts;
        session("logout");
    }
    void request(const std::string& path, const std::string& method,
                 const std::map<std::string, std::string>& params) override {
        requests.push_back({path, method, params});
    }
    void showDialog(const std::string& action, const std::map<std::string, std::string>& params) override {
        dialogs.push_back({action, "", params});
    }

    // Events as Facebook would send them to the last login's listener.
    void send(platform::FacebookEvent event) {
        ASSERT_TRUE(listener_) << "nobody logged in";
        auto listener = listener_;
        listener(event);
    }
    void session(const std::string& phase) {
        if (listener_) send({platform::FacebookEvent::Type::Session, phase, false, ""});
    }
    void error(const std::string& text) { send({platform::FacebookEvent::Type::Session, "login", true, text}); }
    void dialogAnswer(const std::string& response) { send({platform::FacebookEvent::Type::Dialog, "", false, response}); }
    void requestAnswer() { send({platform::FacebookEvent::Type::Request, "", false, "{\"id\":\"1\"}"}); }

    std::vector<Login> logins;
    std::vector<Call> requests;
    std::vector<Call> dialogs;
    int logouts = 0;

private:
    platform::FacebookListener listener_;
};

class RecordingComposers : public platform::Composers {
public:
    bool showMail(const platform::MailOptions& options) override {
        mails.push_back(options);
        return mailOpens;
    }
    bool showTweet(const platform::TweetOptions& options, std::function<void(const std::string&)> listener) override {
        tweets.push_back(options);
        tweetListener = std::move(listener);
        return tweetOpens;
    }
    bool shareToInstagram(const std::string& imagePath, const std::string& caption) override {
        instagrams.push_back({imagePath, caption});
        return instagramTakes;
    }

    bool mailOpens = true;
    bool tweetOpens = true;
    bool instagramTakes = true;
    std::vector<platform::MailOptions> mails;
    std::vector<platform::TweetOptions> tweets;
    std::vector<std::pair<std::string, std::string>> instagrams;
    std::function<void(const std::string&)> tweetListener;
};

inline platform::DeviceProfile withVersion(platform::DeviceProfile device, const char* version) {
    device.osVersion = version;
    return device;
}

// What a start on another device finds anew: no Facebook command or share is pending.
inline void resetShareServices() {
    mgr_facebook.reset();
    mgr_share.reset();
}

class ShareEnv : public SocialEnv {
protected:
    void SetUp() override {
        SocialEnv::SetUp();
        attachSharing();
    }

    // Runs as another device, with the same doubles.
    void shareOn(const platform::DeviceProfile& device) {
        resetShareServices();
        startOn(device);
        attachSharing();
    }
    // The desktop's composers in place of the double: mail becomes a recorded mailto: link.
    void useDesktopComposers() {
        desktop = std::make_unique<platform::DesktopComposers>(*web);
        platform_->setComposers(desktop.get());
    }

    // The events of the analytics file, one per line that reads as JSON.
    std::vector<Json> analyticsEvents() const {
        std::vector<Json> events;
        const std::string text = readDoc(std::string(MgrAnalytics::FILE_NAME));
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            Json event = Json::parse(line, nullptr, false);
            if (!event.is_discarded()) events.push_back(std::move(event));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return events;
    }

    // Callbacks that count their calls.
    MgrShare::Callback countSuccess() {
        return [this] { ++successes; };
    }
    MgrShare::Callback countFailure() {
        return [this] { ++failures; };
    }

    RecordingFacebook facebook;
    RecordingComposers composers;
    std::unique_ptr<platform::DesktopComposers> desktop;
    int successes = 0;
    int failures = 0;

private:
    void attachSharing() {
        platform_->setFacebook(&facebook);
        platform_->setComposers(&composers);
    }
};

}  // namespace sluice::testing

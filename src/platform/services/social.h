#pragma once
// Facebook, the mail and tweet composers and the Instagram plugin: services of phones that a
// desktop cannot reach. The desktop build gives what the simulator gives; tests give doubles.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sluice::platform {

class Runtime;
class Web;

struct FacebookEvent {
    enum class Type { Session, Request, Dialog };
    Type type = Type::Session;
    std::string phase;     // session: "login", "loginFailed", "loginCancelled", "logout"
    bool isError = false;
    std::string response;  // the answer of a request or a dialog, or the error text
};
using FacebookListener = std::function<void(const FacebookEvent&)>;

class Facebook {
public:
    virtual ~Facebook() = default;
    virtual void login(const std::string& appId, const std::vector<std::string>& permissions, FacebookListener listener) = 0;
    virtual void logout() = 0;
    virtual void request(const std::string& path, const std::string& method, const std::map<std::string, std::string>& params) = 0;
    virtual void showDialog(const std::string& action, const std::map<std::string, std::string>& params) = 0;
};

// The simulator's Facebook: a login succeeds 100 ms later without reaching any server; requests
// and dialogs are never answered (the game asks the player through its own alerts instead).
class SimulatedFacebook : public Facebook {
public:
    explicit SimulatedFacebook(Runtime& runtime) : runtime_(runtime) {}
    void login(const std::string& appId, const std::vector<std::string>& permissions, FacebookListener listener) override;
    void logout() override;
    void request(const std::string&, const std::string&, const std::map<std::string, std::string>&) override {}
    void showDialog(const std::string&, const std::map<std::string, std::string>&) override {}

private:
    Runtime& runtime_;
    FacebookListener listener_;
};

struct MailOptions {
    std::string to, subject, body;
    std::vector<std::string> attachments;  // file paths
};
struct TweetOptions {
    std::string message, url, image;
};

class Composers {
public:
    virtual ~Composers() = default;
    // False when no mail client can be opened.
    virtual bool showMail(const MailOptions& options) = 0;
    // The listener hears "sent" or "cancelled"; false when tweeting is unavailable.
    virtual bool showTweet(const TweetOptions& options, std::function<void(const std::string&)> listener) = 0;
    // The Instagram sharing plugin, only on real iOS devices; false elsewhere.
    virtual bool shareToInstagram(const std::string& imagePath, const std::string& caption) = 0;
};

// The desktop: mail opens a mailto: link (recorded, not launched, in headless runs); there is no
// tweet composer and no Instagram.
class DesktopComposers : public Composers {
public:
    explicit DesktopComposers(Web& web) : web_(web) {}
    bool showMail(const MailOptions& options) override;
    bool showTweet(const TweetOptions&, std::function<void(const std::string&)>) override { return false; }
    bool shareToInstagram(const std::string&, const std::string&) override { return false; }

    // mailto: address with the subject and body percent-encoded (attachments cannot travel in a link).
    static std::string mailtoLink(const MailOptions& options);

private:
    Web& web_;
};

}  // namespace sluice::platform

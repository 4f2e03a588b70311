/*
 * The simulated Facebook answers with session events made locally, and the mail composer packs its
 * fields into a mailto link that the web layer opens.
 */
#include "platform/services/social.h"

#include <cstdio>

#include "platform/runtime/runtime.h"
#include "platform/web/web.h"

namespace sluice::platform {

void SimulatedFacebook::login(const std::string&, const std::vector<std::string>&, FacebookListener listener) {
    listener_ = std::move(listener);
    // The listener is read when the timer fires: after two logins within 100 ms, both events reach
    // the second listener.
    runtime_.performWithDelay(100, [this] {
        if (listener_) {
            // A copy, since the listener may log in again and replace listener_ while it runs.
            auto l = listener_;
            l(FacebookEvent{FacebookEvent::Type::Session, "login", false, ""});
        }
    });
}

void SimulatedFacebook::logout() {
    if (listener_) {
        auto l = listener_;
        l(FacebookEvent{FacebookEvent::Type::Session, "logout", false, ""});
    }
}

namespace {
std::string percentEncode(const std::string& s) {
    std::string out;
    // Unsigned, so bytes above 127 still give two hex digits: a space becomes %20, and é in UTF-8
    // becomes %C3%A9.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

std::string DesktopComposers::mailtoLink(const MailOptions& o) {
    std::string link = "mailto:" + percentEncode(o.to);
    // The first field present takes the question mark, so a body without a subject still starts
    // the query correctly.
    std::string sep = "?";
    if (!o.subject.empty()) {
        link += sep + "subject=" + percentEncode(o.subject);
        sep = "&";
    }
    if (!o.body.empty()) link += sep + "body=" + percentEncode(o.body);
    return link;
}

bool DesktopComposers::showMail(const MailOptions& options) { return web_.openURL(mailtoLink(options)); }

}  // namespace sluice::platform

/*
 * Checks which URLs openURL accepts and what becomes of them, without starting a browser. The
 * fixture puts a logging script in front of PATH: a headless Web must leave its log uncreated,
 * while a windowed one must fill it with the accepted URLs. Both modes are also checked through
 * openedURLs(), which lists the calls in order with an outcome for each, refusals included.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/runtime/main_queue.h"
#include "platform/web/web.h"
#include "support/scratch_folder.h"

namespace sluice::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Puts a fake xdg-open (the desktop opener SDL runs on Linux) first on PATH; it appends every
// URL it is given to a log file, so a test sees what would have reached a browser.
class FakeDesktopOpener : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = scratch_.path();
        log_ = folder_ / "opened.log";
        const fs::path script = folder_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        // The script needs the execute bit, or the search along PATH would pass it over for a real
        // opener.
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string before setenv runs, because changing the variable may invalidate
        // the pointer getenv returned.
        savedPath_ = path != nullptr ? path : "";
        ::setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
    }

    // Returns an empty string while the log does not exist yet, so it can be polled before the
    // first opener has run.
    std::string openerLog() const {
        std::ifstream in(log_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    MainQueue queue_;
    sluice::testing::ScratchFolder scratch_{"open"};
    fs::path folder_;
    fs::path log_;
    std::string savedPath_;
};

struct UrlCase {
    const char* url;
    bool accepted;
};

// Schemes match in either case, but a scheme alone is not enough: http needs two slashes and a
// host, mailto an address. A blank or line break anywhere refuses the URL, even in front of it,
// while an encoded %20 passes.
const UrlCase kUrlCases[] = {
    {"http://127.0.0.1/page", true},
    {"https://127.0.0.1:8443/a?b=c#d", true},
    {"HTTPS://127.0.0.1/", true},
    {"mailto:support@example.invalid", true},
    {"mailto:support@example.invalid?subject=Hi%20there", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://127.0.0.1/", false},
    {"sms:123", false},
    {"mailto:", false},
    {"http://", false},
    {"http:/relative", false},
    {"127.0.0.1/page", false},
    {"", false},
    {"http://127.0.0.1/a b", false},
    {"http://127.0.0.1/\n--help", false},
    {" http://127.0.0.1/", false},
};

TEST_F(FakeDesktopOpener, HeadlessRecordsEveryUrlAndLaunchesNothing) {
    Web web(queue_, true);
    for (const auto& c : kUrlCases) {
        EXPECT_EQ(web.openURL(c.url), c.accepted) << c.url;
    }
    const auto& opened = web.openedURLs();
    ASSERT_EQ(opened.size(), std::size(kUrlCases));
    for (std::size_t i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].url, kUrlCases[i].url);
        EXPECT_EQ(opened[i].outcome,
                  kUrlCases[i].accepted ? UrlOpenOutcome::Recorded : UrlOpenOutcome::Refused)
            << kUrlCases[i].url;
    }
    // The script creates the log on its first run, so a missing file means that nothing was
    // launched.
    EXPECT_FALSE(fs::exists(log_));
}

TEST_F(FakeDesktopOpener, WindowedHandsAcceptedUrlsToTheDesktopAndRefusesTheRest) {
    Web web(queue_, false);
    EXPECT_FALSE(web.openURL("file:///etc/passwd"));
    EXPECT_TRUE(web.openURL("https://127.0.0.1/more"));
    EXPECT_TRUE(web.openURL("mailto:support@example.invalid"));

    const std::string expected = "https://127.0.0.1/more\nmailto:support@example.invalid\n";
    // The opener runs detached, so its output arrives a moment later.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waiting for the length works for either order of the two lines, since both orders have the
    // same number of bytes.
    while (openerLog().size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    std::string log = openerLog();
    // Two detached openers may finish in either order.
    EXPECT_TRUE(log == expected ||
                log == "mailto:support@example.invalid\nhttps://127.0.0.1/more\n")
        << log;
    ASSERT_EQ(web.openedURLs().size(), 3u);
    EXPECT_EQ(web.openedURLs()[0].outcome, UrlOpenOutcome::Refused);
    EXPECT_EQ(web.openedURLs()[1].outcome, UrlOpenOutcome::Launched);
    EXPECT_EQ(web.openedURLs()[2].outcome, UrlOpenOutcome::Launched);
}

}  // namespace
}  // namespace sluice::platform

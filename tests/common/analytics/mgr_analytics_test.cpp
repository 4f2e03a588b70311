/*
 * Logs events and reads analytics.jsonl back: a successful call adds one line of JSON, and a call
 * that cannot write returns false. The fixture's lines() reads the file afresh at each call, so a
 * test takes it after the events it wants to see.
 */
#include "common/analytics/mgr_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/core_test_env.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

class AnalyticsTest : public testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
    }
    // A last piece without a newline still counts as a line, which lets the tests see torn
    // records.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(readDoc("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAppended) {
    platform::Runtime rt(platform::RuntimeOptions{640, 960, 1700000000});
    ASSERT_TRUE(mgr_analytics.logEvent("share", Json{{"platform", "email"}, {"answer", "ünïcode"}}));
    // The clock starts at 1700000000 seconds, so 2000 ms later the second event carries
    // 1700000002.
    rt.advance(2000);
    ASSERT_TRUE(mgr_analytics.logEvent("share", Json::array({1, 2})));  // no table: stored as an empty one
    ASSERT_TRUE(mgr_analytics.logEvent("start"));

    const auto all = lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], R"({"time":1700000000,"event":"share","params":{"platform":"email","answer":"ünïcode"}})");
    EXPECT_EQ(Json::parse(all[1]), (Json{{"time", 1700000002}, {"event", "share"}, {"params", Json::object()}}));
    EXPECT_EQ(Json::parse(all[2])["event"], "start");
}

TEST_F(AnalyticsTest, ATornLastLineStaysApart) {
    // The second record has no newline. The new event must not be glued to it, hence three lines
    // with the fragment unchanged.
    writeDoc("analytics.jsonl", "{\"time\":1,\"event\":\"share\"}\n{\"time\":2,\"ev");
    ASSERT_TRUE(mgr_analytics.logEvent("share", Json{{"platform", "twitter"}}));
    const auto all = lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], "{\"time\":2,\"ev");
    EXPECT_EQ(Json::parse(all[2])["params"]["platform"], "twitter");
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedAndTheGameGoesOn) {
    std::filesystem::create_directories(docPath("analytics.jsonl"));  // a folder where the file should be
    EXPECT_FALSE(mgr_analytics.logEvent("share", Json{{"platform", "email"}}));
    EXPECT_NE(errorLog().find("mgr_analytics.logEvent cannot write"), std::string::npos) << errorLog();

    // Without a platform logging must also fail by its return value, not by a crash.
    platform_.reset();
    EXPECT_FALSE(mgr_analytics.logEvent("share"));
}

}  // namespace
}  // namespace sluice

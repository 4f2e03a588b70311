// The hidden admin prompt's press counter and its codes.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/config/mgr_cfg.h"
#include "game/app/startup.h"
#include "game/screens/admin_prompt.h"

namespace sluice::game {
namespace {

// The presses (whole seconds) that open the prompt, by their number in the sequence (from 1).
std::vector<int> opening(const std::vector<int64_t>& presses) {
    // A new counter for each sequence, so no window carries over from one case to the next.
    AdminTapCounter counter;
    std::vector<int> opened;
    for (size_t i = 0; i < presses.size(); ++i) {
        if (counter.press(presses[i])) opened.push_back(static_cast<int>(i) + 1);
    }
    return opened;
}

// A step of 0 repeats one second, and range(100, 10) gives 100 to 109.
std::vector<int64_t> range(int64_t from, int count, int64_t step = 1) {
    std::vector<int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(from + i * step);
    return out;
}

std::vector<int64_t> joined(std::vector<int64_t> a, const std::vector<int64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AdminTapCounter, TenPressesInOneWindowOfUnderTenSecondsOpenOnce) {
    // A window starts at its first press and takes in presses less than 10 seconds later; its
    // tenth press opens the prompt and later ones in it do not. In the 12 s case the window from
    // 100 ends with seven presses, the last at 109, and the press at 110 starts another that gets
    // three, so neither reaches ten.
    const struct {
        const char* what;
        std::vector<int64_t> presses;
        std::vector<int> opens;
    } cases[] = {
        {"ten in the same second", range(100, 10, 0), {10}},
        {"ten over nine seconds", range(100, 10), {10}},
        {"nine presses", range(100, 9, 0), {}},
        {"the tenth 10 s after the first starts a new window", joined(range(100, 9, 0), {110}), {}},
        {"eleventh and later presses of the window", range(100, 15, 0), {10}},
        {"ten spread over 12 s", {100, 101, 103, 104, 106, 107, 109, 110, 111, 112}, {}},
        // The press at 110 is press 1 of a new window, which the press at 119 completes.
        {"two windows", joined(range(100, 5, 0), range(110, 10)), {15}},
        {"a full window, then another", joined(range(100, 10, 0), range(200, 10, 0)), {10, 20}},
    };
    for (const auto& c : cases) EXPECT_EQ(opening(c.presses), c.opens) << c.what;
}

TEST(AdminTapCounter, NewWindowCountsItsFirstPressAsOne) {
    AdminTapCounter counter;
    // Before the first press there is no count.
    EXPECT_FALSE(counter.tapCount());
    for (int i = 0; i < 4; ++i) counter.press(50);
    EXPECT_EQ(counter.tapCount(), 4);
    // 60 is exactly 10 seconds after 50, so this press falls outside the old window. It drops the
    // four counted presses and becomes both the first press and the start of the new window.
    EXPECT_FALSE(counter.press(60));
    EXPECT_EQ(counter.tapCount(), 1);
    EXPECT_EQ(counter.windowStart(), 60);
}

class AdminCodes : public ::testing::Test {
protected:
    // The configuration is shared by the whole process, so it is reset before and after each test;
    // otherwise codes set in one test would reach the next.
    void SetUp() override {
        resetServicesForTests();
        cfg.build(std::nullopt, "google");
    }
    void TearDown() override { resetServicesForTests(); }
};

TEST_F(AdminCodes, TypedTextMatchesTheConfiguredCodesExactly) {
    // Nothing is trimmed, case matters, and a code's beginning is not enough: "qjof" matches
    // neither "qj" nor "qjoff".
    const struct {
        const char* typed;
        AdminCode code;
    } cases[] = {
        {"tracein", AdminCode::Debug},     {"qj", AdminCode::StageMakerOn}, {"qjoff", AdminCode::StageMakerOff},
        {"QJ", AdminCode::None},           {"qj ", AdminCode::None},        {" tracein", AdminCode::None},
        {"", AdminCode::None},             {"q", AdminCode::None},          {"qjof", AdminCode::None},
    };
    for (const auto& c : cases) EXPECT_EQ(adminCodeOf(c.typed), c.code) << "'" << c.typed << "'";
}

TEST_F(AdminCodes, CodesComeFromTheConfigurationAndAnEmptyCodeMatchesNothing) {
    // Set after the configuration was built, yet adminCodeOf goes by the new values. They replace
    // the old codes, so "qj" and "tracein" stop matching.
    cfg.set("admincode_stagemaker_on", "open-sesame");
    cfg.set("admincode_debug", "");
    EXPECT_EQ(adminCodeOf("open-sesame"), AdminCode::StageMakerOn);
    EXPECT_EQ(adminCodeOf("qj"), AdminCode::None);
    EXPECT_EQ(adminCodeOf(""), AdminCode::None);
    EXPECT_EQ(adminCodeOf("tracein"), AdminCode::None);
}

}  // namespace
}  // namespace sluice::game

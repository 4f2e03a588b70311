/*
 * Checks how mgr_beat turns a time in seconds into a percentage that falls as the time rises. Each
 * test puts a table into dat/percent.jsn and calls init, which reads it. getBeat then interpolates
 * between neighbouring points, holds the end values outside them, and gives nothing for a time or
 * a table it cannot use.
 */
#include "common/social/mgr_beat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "social_env.h"

namespace sluice {
namespace {

using testing::SocialEnv;
namespace fs = std::filesystem;

class Beat : public SocialEnv {};

TEST_F(Beat, ShippedTableRanksFasterClearsHigher) {
    copyShipped("dat/percent.jsn");
    mgr_beat.init();
    ASSERT_TRUE(mgr_beat.hasTable());
    EXPECT_EQ(errorLog(), "");
    EXPECT_EQ(mgr_beat.getBeat(0), 99);  // before the first point: its share
    EXPECT_EQ(mgr_beat.getBeat(3), 99);
    EXPECT_EQ(mgr_beat.getBeat(10), 88);
    EXPECT_EQ(mgr_beat.getBeat(12.5), 83);  // halfway between 88 and 78
    EXPECT_EQ(mgr_beat.getBeat(60), 5);
    EXPECT_EQ(mgr_beat.getBeat(600), 5);  // after the last point: its share
    // Starts above the highest percentage so that second 0 passes. Equal neighbours are allowed,
    // since rounding down can give two seconds the same number.
    int previous = 100;
    for (int seconds = 0; seconds <= 60; ++seconds) {
        const auto beat = mgr_beat.getBeat(seconds);
        ASSERT_TRUE(beat);
        EXPECT_LE(*beat, previous) << seconds;
        previous = *beat;
    }
    EXPECT_FALSE(mgr_beat.getBeat(-1));
    // NaN compares false with everything, so a plain test for times below zero would let it
    // through.
    EXPECT_FALSE(mgr_beat.getBeat(std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(Beat, InterpolationRoundsDown) {
    writeRes("dat/percent.jsn", R"({"beat": [[0, 100], [3, 0]]})");
    mgr_beat.init();
    // The line falls by 100 / 3 a second, so second 1 lies at 66.67. Rounding to the nearest
    // number would give 67.
    EXPECT_EQ(mgr_beat.getBeat(1), 66);  // 66.67
    EXPECT_EQ(mgr_beat.getBeat(2), 33);  // 33.33
    EXPECT_EQ(mgr_beat.getBeat(3), 0);
}

TEST_F(Beat, MissingOrMalformedTableGivesNothing) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
    };
    const std::vector<Case> malformed{
        {"absent", nullptr},
        {"not JSON", "{\"beat\": ["},
        {"no list", R"({"points": [[1, 50]]})"},
        {"empty list", R"({"beat": []})"},
        {"not a pair", R"({"beat": [[1, 50, 3]]})"},
        {"a text", R"({"beat": [["1", 50]]})"},
        {"times not rising", R"({"beat": [[5, 90], [5, 80]]})"},
        {"slower beats more", R"({"beat": [[5, 80], [10, 90]]})"},
        {"over 100 per cent", R"({"beat": [[5, 120]]})"},
        {"negative time", R"({"beat": [[-5, 90]]})"},
    };
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.name);
        fs::remove(resPath("dat/percent.jsn"));
        fs::remove(docPath("error.log"));
        if (c.content) writeRes("dat/percent.jsn", c.content);
        mgr_beat.init();
        EXPECT_FALSE(mgr_beat.hasTable());
        EXPECT_FALSE(mgr_beat.getBeat(10));
        // A missing file is an accepted state and stays out of the log, while a file that is
        // present but unusable has to leave an entry.
        EXPECT_EQ(errorLog().empty(), c.content == nullptr) << errorLog();
    }
}

}  // namespace
}  // namespace sluice

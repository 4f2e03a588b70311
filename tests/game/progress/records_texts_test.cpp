// The words of the records popup in the shipped string tables.
#include <gtest/gtest.h>

#include "common/core_test_env.h"
#include "common/lang/mgr_lang.h"
#include "game/popups/pop_records.h"

namespace sluice::game {
namespace {

class RecordsTexts : public sluice::testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        // The expected words stand in the shipped string tables, so scratch resources would not
        // do.
        useResources(sluice::testing::Resources::Shipped);
        quietConfig();
        mgr_lang.useLanguage("en");
    }
};

TEST_F(RecordsTexts, CountsAndTimesReadAsWords) {
    EXPECT_EQ(PopRecords::notClearedText(97), "97 levels not yet cleared");
    EXPECT_EQ(PopRecords::notClearedText(1), "1 level not yet cleared");
    EXPECT_EQ(PopRecords::notClearedText(0), "All 100 levels cleared!");
    // The second argument is the number of timed levels; it tells a missing time from a total of
    // zero.
    EXPECT_EQ(PopRecords::bestTimesText(0, 0), "--:--") << "no level has a time yet";
    EXPECT_EQ(PopRecords::bestTimesText(0, 1), "00:00") << "a clear in no time at all";
    // 3725 is 3600 + 2 * 60 + 5; from an hour on, the hours lead without a padding zero.
    EXPECT_EQ(PopRecords::bestTimesText(3725, 60), "1:02:05");
    // The switch applies to the next text asked for.
    mgr_lang.useLanguage("de");
    EXPECT_EQ(PopRecords::notClearedText(2), "2 Level noch nicht geschafft");
}

}  // namespace
}  // namespace sluice::game

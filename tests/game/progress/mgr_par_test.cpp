/*
 * Checks the drag count that mgr_par gives for a level, read from a dat/par.jsn each test writes
 * for itself, and that a problem is logged once however often it is met. Both tests judge by what
 * getPar returns and by how many times a phrase stands in error.log.
 */
#include "game/progress/mgr_par.h"

#include <gtest/gtest.h>

#include <string>

#include "common/core_test_env.h"

namespace sluice {
namespace {

using sluice::testing::CoreEnv;

class Par : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        mgr_par.reset();
    }
    void TearDown() override {
        mgr_par.reset();
        CoreEnv::TearDown();
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(Par, EachLevelHasItsEntryAndALevelWithoutOneIsReportedOnce) {
    writeRes("dat/par.jsn", R"({"1": 1, "2": "4", "3": 0})");
    mgr_par.init();
    EXPECT_EQ(mgr_par.getPar(1), 1);
    EXPECT_EQ(mgr_par.getPar(2), 4);
    // The 0 of level 3 is refused with one entry, while the text "4" passes as a number.
    EXPECT_EQ(count(errorLog(), "no level's drag count"), 1) << errorLog();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(mgr_par.getPar(3));
        EXPECT_FALSE(mgr_par.getPar(77));
    }
    // Six failed lookups leave two entries, one each for levels 3 and 77.
    EXPECT_EQ(count(errorLog(), "no par for level"), 2) << errorLog();
}

TEST_F(Par, AMissingOrBrokenFileGivesNoParAndOneErrorEntry) {
    for (const char* file : {"", "[1, 2, 3]"}) {
        SCOPED_TRACE(file);
        if (*file) writeRes("dat/par.jsn", file);
        // Emptied so that the count covers this round alone.
        writeDoc("error.log", "");
        mgr_par.reset();
        for (int id = 1; id <= 100; ++id) EXPECT_FALSE(mgr_par.getPar(id));
        EXPECT_EQ(count(errorLog(), "mgr_par"), 1) << errorLog();
    }
}

}  // namespace
}  // namespace sluice

/*
 * Checks that safe_call and guardedCall pass results through and turn anything thrown into an
 * empty or false result. A failure runs the failure callback once, and safe_call also reports it
 * in the error log, which the tests read back to compare.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/toolkit/safe_call.h"
#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;

class SafeCall : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
    }
};

TEST_F(SafeCall, SuccessGivesTheResultAndWritesNothing) {
    int failures = 0;
    const auto sum = safe_call(
        "sum", [&] { ++failures; }, [](int a, int b) { return a + b; }, 2, 3);
    EXPECT_EQ(sum, 5);
    std::string touched;
    // A callable returning void yields a bool that says whether it finished, and nullptr is
    // accepted as the failure callback.
    const bool ran = safe_call(
        "void", nullptr, [&touched](const std::string& s) { touched = s; }, std::string("x"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(touched, "x");
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(errorLog(), "");
}

TEST_F(SafeCall, AnyErrorGivesNothingTwoEntriesAndOneOnFail) {
    int failures = 0;
    const OnFail onFail = [&] { ++failures; };

    const auto fromStd = safe_call("onSystem", onFail, []() -> int { throw std::runtime_error("boom"); });
    EXPECT_FALSE(fromStd);
    const bool fromOther = safe_call("adbarShow", onFail, [] { throw 42; });
    EXPECT_FALSE(fromOther);
    EXPECT_EQ(failures, 2);

    const std::string entries = errorLog();
    // Two failed calls with two entries each make four " Line:" marks.
    EXPECT_EQ(countOf(entries, " Line:"), 4u) << entries;
    EXPECT_NE(entries.find("=================Error in safe_call :onSystem\t"), std::string::npos);
    EXPECT_NE(entries.find(": boom\t"), std::string::npos);
    EXPECT_NE(entries.find("=================Error in safe_call :adbarShow\t"), std::string::npos);
    EXPECT_NE(entries.find("not a std::exception"), std::string::npos);
}

TEST_F(SafeCall, AnOnFailThatThrowsDoesNotEscape) {
    bool reached = false;
    // Both callables throw: the guarded one first, then the failure callback run because of it.
    // The second error must be logged too, without reaching the caller.
    const auto result = safe_call(
        "twice", [] { throw std::logic_error("in onFail"); },
        [&]() -> int {
            reached = true;
            throw std::runtime_error("first");
        });
    EXPECT_TRUE(reached);
    EXPECT_FALSE(result);
    EXPECT_NE(errorLog().find("in onFail"), std::string::npos);
}

TEST_F(SafeCall, GuardedCallWithoutASinkWritesNoEntry) {
    int failures = 0;
    // The null third argument is the sink; the failure callback still runs without it.
    const auto result = guardedCall(
        "early", [&] { ++failures; }, nullptr, []() -> int { throw 1; });
    EXPECT_FALSE(result);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace sluice

#include "base/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace sluice {
namespace {

// The reader that the browser build falls back to must agree with std::from_chars on every
// input: where a number ends, the error, and the value.
TEST(ReadGeneralDouble, AgreesWithFromChars) {
    const char* const inputs[] = {
        "0", "-0", "42", "1.5", ".5", "5.", "-.25", "00012", "3.14159265358979323846",
        "1e10", "1E-3", "2.5e+3", "1e", "1e+", "1e-x", "7E5x", "12abc", "1.2.3", "1,5",
        "", "-", ".", "-.", "e5", "+1", " 1", "\t2", "0x10", "0X1p3", "--1",
        "inf", "-INF", "Infinity", "infinit", "infx", "nan", "-NaN", "nan(123)", "nan(abc_1)", "nan(", "nan()",
        "1e400", "-1e400", "1e-400", "-1e-400", "0e-400", "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308", "123456789012345678901234567890",
    };
    for (const char* input : inputs) {
        const char* last = input + std::strlen(input);
        double expected = -7.0, actual = -7.0;
        const auto want = std::from_chars(input, last, expected);
        const auto got = readGeneralDouble(input, last, actual);
        EXPECT_EQ(got.ptr - input, want.ptr - input) << "\"" << input << "\"";
        EXPECT_EQ(got.ec, want.ec) << "\"" << input << "\"";
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << "\"" << input << "\"";
        } else {
            EXPECT_EQ(actual, expected) << "\"" << input << "\"";
            EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "\"" << input << "\"";
        }
    }
}

// The end of the given range is the end: nothing past it is read.
TEST(ReadGeneralDouble, StopsAtTheEndOfTheRange) {
    const std::string text = "12.5e3";
    double value = 0;
    const auto result = readGeneralDouble(text.data(), text.data() + 4, value);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(result.ptr, text.data() + 4);
    EXPECT_EQ(value, 12.5);
}

}  // namespace
}  // namespace sluice

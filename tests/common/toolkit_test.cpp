/*
 * Checks the text helpers of sptools and utf8 with literal inputs and results, and the device
 * queries of sptools against a simulated device. The text tests call the global objects directly
 * and need no fixture. The device test builds platform and configuration anew for every row,
 * because the answers combine the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/toolkit/utf8.h"
#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;
using Pieces = std::vector<std::string>;

// One trailing slash is ignored, but a second leaves no name and gives nullopt. An empty
// directory, as in "/c.tui", still counts as a split.
TEST(SpToolsText, SplitFileName) {
    EXPECT_EQ(sptools.splitFileName("a/b/c.tui"), (FileNameParts{"a/b", "c.tui"}));
    EXPECT_EQ(sptools.splitFileName("a/b/"), (FileNameParts{"a", "b"}));
    EXPECT_EQ(sptools.splitFileName("/c.tui"), (FileNameParts{"", "c.tui"}));
    EXPECT_EQ(sptools.splitFileName("c.tui"), std::nullopt);
    EXPECT_EQ(sptools.splitFileName("a//"), std::nullopt);
    EXPECT_EQ(sptools.splitFileName(""), std::nullopt);
}

// Each piece after a dot weighs one power of the base less: "5.1.2" gives 5 + 1/10 + 2/100 = 5.12.
// An empty piece counts as 0 but keeps its place. A piece as large as the base carries over:
// "4.10" is 4 + 10/10 = 5, the same as "5".
TEST(SpToolsText, DotVertoNumber) {
    struct Case {
        std::optional<std::string_view> version;
        double base, expected;
    } cases[] = {
        {std::nullopt, 10, 0}, {"", 10, 0},        {"beta", 10, 0},
        {"5", 10, 5},          {"4.3", 10, 4.3},   {"5.1.2", 10, 5.12},
        {"7.0.4", 10, 7.04},   {"4.10", 10, 5},    {"v2.1-beta (rc)", 10, 2.1},
        {"1.2", 100, 1.02},    {"3..1", 10, 3.01}, {"2.", 10, 2},
        {"1.5", 0, 1.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(sptools.dotVertoNumber(c.version, c.base), c.expected, 1e-12)
            << c.version.value_or("(none)");
    }
    EXPECT_DOUBLE_EQ(sptools.dotVertoNumber("9.1"), 9.1);  // base 10 by default
}

// The limit drops the pieces beyond it instead of leaving them joined to the last one; 0 means no
// limit.
TEST(SpToolsText, SplitStringAndBeginWith) {
    EXPECT_EQ(sptools.splitString("1.2.3", "."), (Pieces{"1", "2", "3"}));
    EXPECT_EQ(sptools.splitString("1.2.3", ".", 2), (Pieces{"1", "2"}));
    EXPECT_EQ(sptools.splitString("1.2.", "."), (Pieces{"1", "2", ""}));
    EXPECT_EQ(sptools.splitString("123", "."), (Pieces{"123"}));
    EXPECT_EQ(sptools.splitString("1.2", ".", 0), (Pieces{"1", "2"}));
    EXPECT_EQ(sptools.splitString("abc", ""), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(sptools.splitString("abc", "", 2), (Pieces{"a", "b"}));
    EXPECT_EQ(sptools.splitString("a::b", "::"), (Pieces{"a", "b"}));
    EXPECT_TRUE(sptools.beginWith("nz\x01", "nz"));
    EXPECT_TRUE(sptools.beginWith("abc", ""));
    EXPECT_FALSE(sptools.beginWith("n", "nz"));
}

TEST(Utf8Text, LengthAndSubstring) {
    const std::string three = "\xE6\xB0\xB4\xE9\x97\xA8\xE7\xA0\x96";  // three 3-byte characters
    EXPECT_EQ(utf8.utf8len(three), 3u);
    EXPECT_EQ(utf8.utf8len(three + "a"), 4u);
    EXPECT_EQ(utf8.utf8len("\xC3\xA9t\xC3\xA9 \xF0\x9F\x92\xA7"), 5u);
    EXPECT_EQ(utf8.utf8len(""), 0u);

    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // b is one.
    const std::string word =
        "a\xC3\xA9"
        "b"
        "\xF0\x9F\x92\xA7";  // a é b 💧
    // Positions count characters from 1 and include both ends. Negative ones count from the end,
    // so -2 in this four-character word is the third. A missing start gives an empty text.
    struct Case {
        std::optional<long> i;
        long j;
        std::string expected;
    } cases[] = {
        {2, -1,
         "\xC3\xA9"
         "b"
         "\xF0\x9F\x92\xA7"},
        {-2, -1, "b\xF0\x9F\x92\xA7"},
        {3, 2, ""},
        {1, 1, "a"},
        {0, 2, "a\xC3\xA9"},
        {2, 99,
         "\xC3\xA9"
         "b"
         "\xF0\x9F\x92\xA7"},
        {std::nullopt, -1, ""},
        {9, -1, ""},
        {-9, 1, "a"},
        {1, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8.utf8sub(word, c.i, c.j), c.expected) << c.i.value_or(0) << "," << c.j;
}

TEST(Utf8Text, InvalidBytesStillWalkToTheEnd) {
    const std::string stray =
        "\x80\xFF"
        "a";  // bytes that start no character count alone
    EXPECT_EQ(utf8.utf8len(stray), 3u);
    // The two bytes left of a three-byte character count as one, after a and b.
    const std::string cut = "ab\xE6\xB0";  // a character cut short at the end
    EXPECT_EQ(utf8.utf8len(cut), 3u);
    EXPECT_EQ(utf8.utf8sub(cut, 3, 3), "\xE6\xB0");
    const std::string broken = "\xC3" "A";  // the letter is not part of the broken sequence
    EXPECT_EQ(utf8.utf8len(broken), 2u);
    EXPECT_EQ(utf8.utf8sub(broken, 2, 2), "A");
}

class DeviceTests : public CoreEnv {};

// The pretence needs both the switch and the simulator. It leaves isAndroid true, so on a
// simulated Android device isiOS and isAndroid hold together; isApple follows the real system.
TEST_F(DeviceTests, PretendIosOnlyInTheSimulator) {
    struct Case {
        platform::OperatingSystem os;
        bool simulator, pretend;
        bool iOS, realiOS, android;
    } cases[] = {
        {platform::OperatingSystem::Desktop, true, false, false, false, false},
        {platform::OperatingSystem::Desktop, true, true, true, false, false},
        {platform::OperatingSystem::Android, true, true, true, false, true},
        {platform::OperatingSystem::Android, false, true, false, false, true},
        {platform::OperatingSystem::IOS, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        platform::DeviceProfile device;
        device.os = c.os;
        device.simulator = c.simulator;
        makePlatform(device);
        useDefaultConfig({{"simulatorpretendios", c.pretend}});
        EXPECT_EQ(sptools.isSimulator(), c.simulator);
        EXPECT_EQ(sptools.isiOS(), c.iOS);
        EXPECT_EQ(sptools.isRealiOS(), c.realiOS);
        EXPECT_EQ(sptools.isApple(), c.realiOS);
        EXPECT_EQ(sptools.isAndroid(), c.android);
    }
}

}  // namespace
}  // namespace sluice

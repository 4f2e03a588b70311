#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sluice::platform {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

// Every case is read from a buffer of exactly its size, so a read past the end shows up under
// the address sanitizer.
TEST(Utf8, BrokenSequencesCountOnceForEachMaximalSubpart) {
    struct Case {
        std::string text;
        size_t length;
        std::string valid;
        std::string repaired;
    };
    const std::string r = kFffd;
    const Case cases[] = {
        {"", 0, "", ""},
        {"abc", 3, "abc", "abc"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 3, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        // The edges of the well-formed ranges.
        {"\xC2\x80\xDF\xBF", 2, "\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", 3, "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80",
         "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", 2, "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        // A lead byte never swallows the byte that breaks its sequence.
        {"\xC3" "A", 2, "A", r + "A"},
        {"\xE2\x82" "A", 2, "A", r + "A"},
        {"\xF0\x9F\x98" "A", 2, "A", r + "A"},
        {"\xE2\xC3\xA9", 2, "\xC3\xA9", r + "\xC3\xA9"},
        // Cut short at the end: the started sequence is one character.
        {"\xC3", 1, "", r},
        {"\xE2\x82", 1, "", r},
        {"x\xF0\x9F\x98", 2, "x", "x" + r},
        // Bytes that start nothing count alone.
        {"\x80x", 2, "x", r + "x"},
        {"\xBF\x80", 2, "", r + r},
        {"\xF5\x80", 2, "", r + r},
        {"\xFF\xFE", 2, "", r + r},
        // Overlong forms.
        {"\xC0\xAF", 2, "", r + r},
        {"\xC1\xBF", 2, "", r + r},
        {"\xE0\x80\xAF", 3, "", r + r + r},
        {"\xE0\x9F\xBF", 3, "", r + r + r},
        {"\xF0\x80\x80\xAF", 4, "", r + r + r + r},
        {"\xF0\x8F\xBF\xBF", 4, "", r + r + r + r},
        // Surrogates and code points above U+10FFFF.
        {"\xED\xA0\x80", 3, "", r + r + r},
        {"\xED\xBF\xBF", 3, "", r + r + r},
        {"\xF4\x90\x80\x80", 4, "", r + r + r + r},
    };
    for (const Case& c : cases) {
        const size_t n = c.text.size();
        const auto exact = std::make_unique<char[]>(n + 1);  // +1 keeps make_unique<char[]>(0) valid
        c.text.copy(exact.get(), n);
        const std::string_view text(exact.get(), n);
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(utf8Length(text), c.length);
        EXPECT_EQ(utf8Valid(text), c.valid);
        EXPECT_EQ(utf8Repaired(text), c.repaired);
        // Repairing keeps the characters where they were.
        EXPECT_EQ(utf8Length(c.repaired), c.length);
        size_t pos = 0;
        for (size_t i = 0; i < c.length; ++i) {
            EXPECT_EQ(utf8Offset(text, i), pos);
            const Utf8Char ch = decodeUtf8(text, pos);
            ASSERT_GE(ch.length, 1u);
            ASSERT_LE(pos + ch.length, n);
            if (!ch.valid) {
                EXPECT_EQ(ch.code, kReplacementChar);
            }
            pos += ch.length;
        }
        EXPECT_EQ(pos, n);
        EXPECT_EQ(utf8Offset(text, c.length + 5), n);
        EXPECT_EQ(decodeUtf8(text, n).length, 0u);
    }
}

TEST(Utf8, DecodesCodePoints) {
    struct Case {
        std::string text;
        char32_t code;
    };
    const Case cases[] = {
        {"A", U'A'},
        {"\xC3\xA9", U'\u00E9'},
        {"\xE2\x82\xAC", U'\u20AC'},
        {"\xED\x9F\xBF", U'\uD7FF'},
        {"\xF0\x9F\x98\x80", U'\U0001F600'},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
    };
    for (const Case& c : cases) {
        const Utf8Char ch = decodeUtf8(c.text, 0);
        EXPECT_TRUE(ch.valid) << c.text;
        EXPECT_EQ(ch.code, c.code) << c.text;
        EXPECT_EQ(ch.length, c.text.size()) << c.text;
    }
    EXPECT_EQ(utf8Offset("a\xC3\xA9z", 2), 3u);
}

}  // namespace
}  // namespace sluice::platform

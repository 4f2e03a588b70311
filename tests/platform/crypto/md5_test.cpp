#include "platform/crypto/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace sluice::platform {
namespace {

using namespace std::string_literals;

struct Md5Case {
    std::string input;
    const char* hex;
};

TEST(Md5Hex, MatchesKnownDigests) {
    const Md5Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        // Digests are of bytes: NULs count, and UTF-8 text is hashed as its encoding.
        {"a\0b"s, "70350f6027bce3713f6b76473084309b"},
        {"\0\0\0"s, "693e9af84d3dfcc71e640e005bdc5e2e"},
        {"h\xc3\xa9llo w\xc3\xb6rld", "ed0c22cc110ede12327851863c078138"},
        // Around the block size: the length field fits the last block (55), spills into a
        // block of its own (56, 63), or follows whole blocks (64, 65, 119, 120).
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
        {std::string(65, 'x'), "1bc932052302d074bdec39795fe00cf6"},
        {std::string(119, 'x'), "ab347a5f68c8a443cfcddc633f12c24f"},
        {std::string(120, 'x'), "fb98667f98096de92620b64f46e1c5b5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(md5Hex(c.input), c.hex) << "input of " << c.input.size() << " bytes";
    }
}

}  // namespace
}  // namespace sluice::platform

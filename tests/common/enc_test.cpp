/*
 * Pins down the byte scrambling behind data files: each byte is shifted by a key byte plus a fixed
 * addend, modulo 256, so the length stays the same. The key byte depends on the position within
 * one call, and decoding has to walk the same positions. The last test covers the nz wrapping
 * built on top of it and the removal of a byte-order mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/data_file.h"
#include "base/enc.h"

namespace sluice {
namespace {

std::string allBytes() {
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

TEST(Enc, RoundTripKeepsEveryByteAndTheLength) {
    const std::string cases[] = {"", std::string("\0\0\0", 3), "\xff\xff", "line\r\nbreak\n",
                                 allBytes() + allBytes() + allBytes()};
    for (const auto& text : cases) {
        const std::string scrambled = enc.encode(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(enc.decode(scrambled), text);
        EXPECT_EQ(enc.encode(scrambled, true), text);
    }
    // Without this, an encoder that changed nothing would pass the round trips above.
    EXPECT_NE(enc.encode("{\"a\":1}"), "{\"a\":1}");
}

TEST(Enc, PositionCounterRestartsOnEveryCall) {
    EXPECT_EQ(enc.encode("same text"), enc.encode("same text"));
    // Scrambling in two halves is not scrambling the whole: the key position restarts.
    EXPECT_NE(enc.encode("abcdefghijklmnopqrstuvwxyz"),
              enc.encode("abcde") + enc.encode("fghijklmnopqrstuvwxyz"));
}

TEST(Enc, KeyIndexSkipsOneKeyBytePerCycle) {
    // Key bytes 1..14 and addend 0: scrambling zero bytes shows which key byte each position used.
    std::string key;
    for (char c = 'A'; c < 'A' + 14; ++c) key += c;
    Enc plain(key, 0);
    const std::string used = plain.encode(std::string(42, '\0'));
    // Positions count from 1, and 'A' stands for key byte 1. Position p uses key byte p + p / 14
    // (whole division), wrapped into 1..14: 13 gives 13, 14 gives 15 and so 1, 28 gives 30 and so
    // 2, 42 gives 45 and so 3.
    auto keyByteAt = [&](int position) { return used[static_cast<std::size_t>(position - 1)] - 'A' + 1; };
    for (int p = 1; p <= 13; ++p) EXPECT_EQ(keyByteAt(p), p) << p;
    EXPECT_EQ(keyByteAt(14), 1);
    for (int p = 15; p <= 27; ++p) EXPECT_EQ(keyByteAt(p), p - 13) << p;
    EXPECT_EQ(keyByteAt(28), 2);
    for (int p = 29; p <= 40; ++p) EXPECT_EQ(keyByteAt(p), p - 26) << p;
    EXPECT_EQ(keyByteAt(41), 1);
    EXPECT_EQ(keyByteAt(42), 3);
}

TEST(Enc, AddendAndWrapAround) {
    // With equal key bytes the position does not matter: 0xfe + 3 is 0x101, which is stored as
    // 0x01.
    Enc e(std::string(14, '\x01'), 2);  // every byte shifts by 1 + 2
    EXPECT_EQ(e.encode(std::string("\xfe\x00\x41", 3)), std::string("\x01\x03\x44", 3));
    EXPECT_EQ(e.decode(std::string("\x01\x02", 2)), "\xfe\xff");  // 1 - 3 wraps to 254
}

TEST(Enc, KeyIsPreparedOnceOnFirstUse) {
    Enc e("Sluice#Brick42", 5);
    EXPECT_FALSE(e.keyPrepared());
    e.prepairKey();
    EXPECT_TRUE(e.keyPrepared());
    EXPECT_EQ(e.kc(), 14u);
    EXPECT_EQ(e.k(), "Sluice#Brick42");
}

TEST(Enc, ValuesThatAreNotTextsGiveNothing) {
    EXPECT_FALSE(enc.encodeValue(Json(12)));
    EXPECT_FALSE(enc.encodeValue(Json()));
    // A list is refused even when its only element is a text.
    EXPECT_FALSE(enc.encodeValue(Json::array({"a"})));
    EXPECT_EQ(enc.encodeValue(Json("abc")), enc.encode("abc"));
}

TEST(Enc, BuildKeyIsFourteenPrintableCharacters) {
    const std::string key = buildKeyPhrase();
    ASSERT_EQ(key.size(), 14u);
    for (char c : key) EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << int(c);
    EXPECT_EQ(enc.k(), key);
}

TEST(DataFileForm, WrapAndUnwrap) {
    const std::string text = "{\"width\":5}";
    const std::string wrapped = wrapDataFile(text);
    EXPECT_EQ(wrapped.substr(0, 2), "nz");
    // Only the two marker bytes are added, and they are not scrambled themselves.
    EXPECT_EQ(wrapped.size(), text.size() + 2);
    EXPECT_EQ(unwrapDataFile(wrapped), text);
    EXPECT_EQ(unwrapDataFile(text), text);
    EXPECT_EQ(withoutBom("\xEF\xBB\xBF{}"), "{}");
    // Two of the mark's three bytes are not a mark, so the text stays as it is.
    EXPECT_EQ(withoutBom("\xEF\xBB{}"), "\xEF\xBB{}");
}

}  // namespace
}  // namespace sluice

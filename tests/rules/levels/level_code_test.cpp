// Level codes: every board the maker can make comes back the same, and every kind of bad text
// is refused with the reason.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "rules/board/grid_text.h"
#include "rules/levels/level_code_bytes.h"
#include "rules/levels/level_code.h"
#include "rules/levels/level_file.h"

namespace sluice::game {
namespace {

using Bytes = testing::CodeBytes;
using testing::codeOfBytes;

// Records a failure and returns an empty string when encoding is refused, so a caller goes on to a
// failed check instead of an exception from std::get.
std::string encoded(const Grid& g) {
    auto code = encodeLevelCode(g);
    EXPECT_TRUE(std::holds_alternative<std::string>(code));
    return std::holds_alternative<std::string>(code) ? std::get<std::string>(code) : std::string();
}

// An empty result means that the text was decoded.
std::optional<LevelCodeError> errorOf(const std::string& text) {
    auto result = decodeLevelCode(text);
    if (const auto* e = std::get_if<LevelCodeError>(&result)) return *e;
    return std::nullopt;
}

TEST(LevelCode, TheCrcIsTheStandardOne) {
    // The check value of CRC-16/CCITT-FALSE.
    EXPECT_EQ(testing::codeCrc(Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0x29B1);
}

// Each size gets four boards: the first draws from the whole code range, the other three mostly
// from walls, empty cells and low bricks, as real levels do. The fixed random seed repeats the
// same boards on each run.
TEST(LevelCode, EveryBoardTheMakerCanMakeComesBackTheSame) {
    // Every code the maker can paint (walls, empty, bricks up to 99, the door, the blocking
    // codes, the path) at every size, and codes left beyond the used size, which are not carried.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyCode(-RulesConstant::MAP_WALL_COUNT, RulesConstant::MAP_ITEM_PATH);
    // Of these twelve values, -3 and -2 are turned into 1000 and 100 below, so the path and the
    // door turn up often; -1 to 8 are used as they are.
    std::uniform_int_distribution<int> common(-3, 8);
    std::size_t longest = 0;
    for (int w = 1; w <= Grid::COLUMNS; ++w) {
        for (int h = 1; h <= Grid::ROWS; ++h) {
            for (int round = 0; round < 4; ++round) {
                Grid g;
                // Fills the full grid before the size is set, which leaves codes beyond the used
                // area for the encoder to drop.
                for (int x = 1; x <= Grid::COLUMNS; ++x)
                    for (int y = 1; y <= Grid::ROWS; ++y) {
                        const int pick = common(random);
                        g.set(x, y, round == 0 ? anyCode(random) : pick == -3 ? 1000 : pick == -2 ? 100 : pick);
                    }
                g.setWidth(w);
                g.setHeight(h);
                const std::string code = encoded(g);
                longest = std::max(longest, code.size());
                EXPECT_TRUE(code.starts_with("SL1-"));
                // The search starts at index 4, just after the four characters of the prefix.
                EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 4),
                          std::string::npos)
                    << code;
                auto back = decodeLevelCode(code);
                ASSERT_TRUE(std::holds_alternative<Grid>(back)) << code;
                // The comparison is with levelCodeBoard(g), not g itself, because codes outside
                // the used size do not survive the trip.
                EXPECT_EQ(std::get<Grid>(back), levelCodeBoard(g)) << w << "x" << h;
            }
        }
    }
    // A longer code would be refused as too long by the decoder, so the limit has to cover the
    // longest board made here.
    EXPECT_LE(longest, LEVEL_CODE_MAX_LENGTH);

    // Absent codes in the used area come back as empty cells.
    Grid fresh;
    // Cell 1,1 is never set, so it has no code at all when the board is encoded.
    fresh.setWidth(2);
    fresh.setHeight(1);
    fresh.set(2, 1, 1000);
    auto back = decodeLevelCode(encoded(fresh));
    ASSERT_TRUE(std::holds_alternative<Grid>(back));
    EXPECT_EQ(std::get<Grid>(back).get(1, 1), MapCode(0));
    EXPECT_EQ(std::get<Grid>(back).get(2, 1), MapCode(1000));
}

// In the bound at the end, 83 bytes are one for the size, 80 for the cells and two for the CRC.
// They need 111 characters, and the prefix makes it 115. A level with a code that needs the longer
// escaped form could exceed that.
TEST(LevelCode, ShippedLevelsAreShortAndComeBack) {
    std::size_t longest = 0;
    for (int id = 1; id <= 100; ++id) {
        const auto level = readLevelFile(std::filesystem::path(SLUICE_BUILD_RES) / "dat" / "levels" / (std::to_string(id) + ".jsn"));
        ASSERT_TRUE(level) << id;
        const std::string code = encoded(*level);
        longest = std::max(longest, code.size());
        auto back = decodeLevelCode(code);
        ASSERT_TRUE(std::holds_alternative<Grid>(back)) << id;
        EXPECT_EQ(std::get<Grid>(back), levelCodeBoard(*level)) << id;
    }
    // A full 8 by 10 level of one-byte codes: 4 + ceil(83 * 4 / 3) characters.
    EXPECT_LE(longest, 115u);
}

TEST(LevelCode, PastedCodesMayHaveBlanksAndBreaks) {
    const Grid g = testing::gridFromRows({"#D#", "#1#", "#.#", "#D#"});
    const std::string code = encoded(g);
    // The cuts fall after 7 and 12 characters, so the prefix stays whole and the breaks land
    // inside the base64url part, as when a mail program wraps a line.
    const std::string messy = "  " + code.substr(0, 7) + "\r\n" + code.substr(7, 5) + " \t" + code.substr(12) + "\n";
    auto back = decodeLevelCode(messy);
    ASSERT_TRUE(std::holds_alternative<Grid>(back));
    EXPECT_EQ(std::get<Grid>(back), levelCodeBoard(g));
}

TEST(LevelCode, ABoardWithNoCellHasNoCode) {
    // The first element names the pair type and the bare braces after it take the same one. A
    // negative size is tried as well as zero.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-2, 3}, {0, 0}}) {
        Grid g;
        g.setWidth(w);
        g.setHeight(h);
        auto code = encodeLevelCode(g);
        ASSERT_TRUE(std::holds_alternative<LevelCodeError>(code)) << w << "x" << h;
        EXPECT_EQ(std::get<LevelCodeError>(code), LevelCodeError::NothingToShare);
    }
}

// Broken covers text that is no intact code, UnknownVersion a well-formed prefix with another
// number, TooLong an oversized code of this version, and Impossible intact bytes that describe no
// valid board.
TEST(LevelCode, BadCodesAreRefusedWithTheReason) {
    const std::string good = encoded(testing::gridFromRows({"#D#", "#1#", "#.#", "#D#"}));
    std::string flipped = good;
    // Index 6 is the third character after the prefix. Its replacement is always a different
    // letter of the alphabet, so the text still decodes to bytes and the checksum has to catch the
    // change.
    flipped[6] = flipped[6] == 'A' ? 'B' : 'A';
    // The first byte holds the width in its high half and the height in its low half: 0x11 is 1 by
    // 1, so one cell follows.
    const Bytes oneCell{0x11, 101};
    struct Case {
        std::string name;
        std::string text;
        LevelCodeError error;
    };
    // Cases built with codeOfBytes carry a correct CRC, so they get past the checksum and test the
    // size and cell checks. For example, 0x12 announces 1 by 2 cells but only one follows, and the
    // escaped bytes 0x13 0x88 give 5000, which is no code. The long version 7 text shows that the
    // version is judged before the length.
    const std::vector<Case> cases = {
        {"empty", "", LevelCodeError::Broken},
        {"blanks only", " \n ", LevelCodeError::Broken},
        {"not a code", "hello", LevelCodeError::Broken},
        {"a board id", "level12", LevelCodeError::Broken},
        {"no version", "SL-" + good.substr(4), LevelCodeError::Broken},
        {"prefix only", "SL1-", LevelCodeError::Broken},
        {"lower case prefix", "sl1-" + good.substr(4), LevelCodeError::Broken},
        {"characters outside base64url", good.substr(0, 8) + "+/" + good.substr(10), LevelCodeError::Broken},
        {"padding", good + "=", LevelCodeError::Broken},
        {"cut short", good.substr(0, good.size() - 3), LevelCodeError::Broken},
        {"one character mistyped", flipped, LevelCodeError::Broken},
        {"one character too many", good + "A", LevelCodeError::Broken},
        {"version 2", "SL2-" + good.substr(4), LevelCodeError::UnknownVersion},
        {"version 10", "SL10-" + good.substr(4), LevelCodeError::UnknownVersion},
        {"long code of another version", "SL7-" + std::string(5000, 'A'), LevelCodeError::UnknownVersion},
        {"too long", "SL1-" + std::string(LEVEL_CODE_MAX_LENGTH, 'A'), LevelCodeError::TooLong},
        {"a megabyte", "SL1-" + std::string(1 << 20, 'A'), LevelCodeError::TooLong},
        {"width 0", codeOfBytes({0x01, 101}), LevelCodeError::Impossible},
        {"height 0", codeOfBytes({0x10}), LevelCodeError::Impossible},
        {"width 9", codeOfBytes({0x91, 101, 101, 101, 101, 101, 101, 101, 101, 101}), LevelCodeError::Impossible},
        {"height 11", codeOfBytes({0x1B, 101, 101, 101, 101, 101, 101, 101, 101, 101, 101, 101}), LevelCodeError::Impossible},
        {"a byte no code has", codeOfBytes({0x11, 200}), LevelCodeError::Impossible},
        {"a wall beyond the last", codeOfBytes({0x11, 131}), LevelCodeError::Impossible},
        {"escaped path", codeOfBytes({0x11, 255, 0x03, 0xE8}), LevelCodeError::Impossible},
        {"escaped unknown code", codeOfBytes({0x11, 255, 0x13, 0x88}), LevelCodeError::Impossible},
        {"escape cut short", codeOfBytes({0x11, 255, 0x01}), LevelCodeError::Impossible},
        {"too few cells", codeOfBytes({0x12, 101}), LevelCodeError::Impossible},
        {"too many cells", codeOfBytes({0x11, 101, 101}), LevelCodeError::Impossible},
    };
    // Only the first 40 characters are printed, which keeps the megabyte case out of the failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.name << ": " << c.text.substr(0, 40);

    // The hand-made encoder agrees with the real one, so the cases above are codes as written.
    EXPECT_FALSE(errorOf(codeOfBytes(oneCell)));
    // Byte 255 announces a code in the next two bytes, high byte first: 1 * 256 + 244 = 500. The
    // same form is refused above for 1000 and 5000, so it is the value that decides.
    EXPECT_FALSE(errorOf(codeOfBytes({0x11, 255, 0x01, 0xF4})));  // 500, a blocking code
}

}  // namespace
}  // namespace sluice::game

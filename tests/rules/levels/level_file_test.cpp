/*
 * Checks how a board travels to JSON and back, both through files in a scratch folder and directly
 * on parsed JSON. The file tests write plain or scrambled bytes and read them again. The JSON
 * tests feed odd values straight to the loader, which skips a bad cell but refuses a document
 * without a usable map. Sizes and cell codes follow different rules: a size is capped at the grid,
 * while a code out of range counts as absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/data_file.h"
#include "rules/board/grid_text.h"
#include "rules/levels/level_file.h"
#include "support/scratch_folder.h"

namespace sluice::game {
namespace {

// GoogleTest builds a new fixture object for each test, so the tests share no files.
class LevelFile : public ::testing::Test {
protected:
    void SetUp() override { dir_ = scratch_.path(); }

    // Binary mode keeps line ends and scrambled bytes as given. The stream is a temporary, so the
    // file is closed before the path is returned.
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    sluice::testing::ScratchFolder scratch_{"levelfile"};
    std::filesystem::path dir_;
};

TEST_F(LevelFile, WritingAndReadingGiveBackEveryCodeAndTheSize) {
    Grid g = testing::gridFromRows({"#D##", "#1.#", "#.2#", "##D#"});
    g.set(8, 10, -17);  // outside the used area: kept all the same
    ASSERT_TRUE(writeLevelFile(dir_ / "7.jsn", g));
    const auto back = readLevelFile(dir_ / "7.jsn");
    ASSERT_TRUE(back);
    // The file has no way to say that a cell lacks a code, so the board read back differs from the
    // original in just those cells.
    Grid expected = g;
    for (int x = 1; x <= Grid::COLUMNS; ++x)
        for (int y = 1; y <= Grid::ROWS; ++y)
            if (!g.get(x, y)) expected.set(x, y, 0);  // a cell without a code is written as 0
    EXPECT_EQ(*back, expected);

    const std::string text = levelFileText(g);
    // The map is a list of columns, not rows. The first column of the board is four walls padded
    // with zeros to ten cells; the second reads door, brick 1, path, wall from top to bottom.
    EXPECT_NE(text.find("\"map\": [\n    [-1, -1, -1, -1, 0, 0, 0, 0, 0, 0],\n    [100, 1, 1000, -1,"),
              std::string::npos)
        << text;
    // All eight columns are written although the board uses only four.
    EXPECT_EQ(levelToJson(g)["map"].size(), 8u);
    EXPECT_EQ(Json::parse(text), levelToJson(g));
}

TEST_F(LevelFile, ScrambledFilesReadLikePlainOnes) {
    const Grid g = testing::gridFromRows({"#D#", "#1#", "#D#"});
    const auto path = write("3.jsn", wrapDataFile(levelFileText(g)));
    const auto back = readLevelFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get(2, 2), 1);
    EXPECT_EQ(back->height(), 3);
}

// The cases are no file, JSON cut short, a top level that is no object, and a map that is no
// array.
TEST_F(LevelFile, BrokenOrMissingFilesGiveNothing) {
    EXPECT_FALSE(readLevelFile(dir_ / "missing.jsn"));
    EXPECT_FALSE(readLevelFile(write("a.jsn", "{\"map\": [[1, 2]")));
    EXPECT_FALSE(readLevelFile(write("b.jsn", "[1, 2, 3]")));
    EXPECT_FALSE(readLevelFile(write("c.jsn", "{\"map\": 5}")));
}

TEST(LevelJson, LoadsLikeTheBoard) {
    Grid g;
    g.setWidth(5);
    g.setHeight(5);
    g.set(1, 3, -1);
    // These two codes are there beforehand to show what loading does to them: null leaves the
    // first, a number replaces the second.
    g.set(2, 1, 7);
    // The text in place of the third column and the ninth column, beyond the grid, are passed over
    // without making the load fail.
    const Json level = Json::parse(R"({"map": [[1000, "100", null], [3.0, 2.5, "x", "12a"],
                                               "not a column", [], [], [], [], [], [1, 2, 3]]})");
    ASSERT_TRUE(applyLevelJson(g, level));
    EXPECT_EQ(g.get(1, 1), 1000);
    EXPECT_EQ(g.get(1, 2), 100);  // a numeric string counts
    EXPECT_EQ(g.get(1, 3), -1);   // null changes nothing
    EXPECT_EQ(g.get(2, 1), 3);
    EXPECT_EQ(g.get(2, 2), std::nullopt);  // 2.5, "x" and "12a" are no codes
    EXPECT_EQ(g.get(2, 3), std::nullopt);
    EXPECT_EQ(g.width(), 5);  // no size in the file: the size stays
    EXPECT_EQ(g.height(), 5);

    // The width is capped at the 8 columns of the grid, and a numeric string counts as a size too.
    ASSERT_TRUE(applyLevelJson(g, Json::parse(R"({"width": 12, "height": "3", "map": []})")));
    EXPECT_EQ(g.width(), 8);
    EXPECT_EQ(g.height(), 3);

    // A refused document must leave the board untouched: the width of 2 may not be applied when
    // the map is missing.
    const Grid before = g;
    EXPECT_FALSE(applyLevelJson(g, Json::parse(R"({"width": 2})")));
    EXPECT_FALSE(applyLevelJson(g, Json::parse("[[1]]")));
    EXPECT_EQ(g, before);
}

TEST(LevelJson, CodesAreWholeNumbersOnly) {
    EXPECT_EQ(levelCodeOf(Json(-29)), -29);
    EXPECT_EQ(levelCodeOf(Json("1000")), 1000);
    EXPECT_EQ(levelCodeOf(Json("-5")), -5);
    EXPECT_EQ(levelCodeOf(Json(4.0)), 4);
    EXPECT_EQ(levelCodeOf(Json(4.5)), std::nullopt);
    // Whole, but too large for an int, like the integer in the next check.
    EXPECT_EQ(levelCodeOf(Json(1e12)), std::nullopt);
    EXPECT_EQ(levelCodeOf(Json(5000000000ull)), std::nullopt);
    EXPECT_EQ(levelCodeOf(Json("")), std::nullopt);
    EXPECT_EQ(levelCodeOf(Json(true)), std::nullopt);
    EXPECT_EQ(levelCodeOf(Json()), std::nullopt);
}

// Codes outside the lowest wall and the path code have no meaning; one as low as INT_MIN would
// overflow where a wall's picture is chosen. They read as no code at all, sizes stay numbers.
TEST(LevelJson, CodesOutsideTheKnownRangesAreRefused) {
    // -30 and 1001 lie just outside the accepted range of -29 to 1000; the others are the ends of
    // int.
    for (const Json& code : {Json(-2147483648LL), Json("-2147483648"), Json(-30), Json(1001), Json(2147483647)}) {
        SCOPED_TRACE(code.dump());
        EXPECT_EQ(levelCodeOf(code), std::nullopt);
    }
    for (int code : {-29, -1, 0, 15, 99, 100, 500, 1000}) EXPECT_EQ(levelCodeOf(Json(code)), code);

    Grid g;
    // The bad first cell does not spoil the column: the -3 after it is still loaded.
    ASSERT_TRUE(applyLevelJson(g, Json::parse(R"({"width": -2147483648, "height": 50, "map": [[-2147483648, -3]]})")));
    EXPECT_EQ(g.get(1, 1), std::nullopt);
    EXPECT_EQ(g.get(1, 2), MapCode(-3));
    EXPECT_EQ(g.width(), -2147483648) << "a size has no lower bound";
    EXPECT_EQ(g.height(), 10);
}

}  // namespace
}  // namespace sluice::game

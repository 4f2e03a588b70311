/*
 * Checks that the par table keeps only valid level ids with positive whole drag counts, and that
 * its written text reads back as the same table.
 */
#include <gtest/gtest.h>

#include "rules/levels/par_file.h"

namespace sluice::game {
namespace {

TEST(ParFile, KeepsWholeCountsUnderLevelIdsAndSkipsTheRest) {
    // Starts at a value that no count can have, so the check below shows that the call wrote it.
    int skipped = -1;
    const auto table = parTableFromJson(Json::parse(R"({
        "1": 1, "2": "3", "100": 17.0,
        "0": 2, "101": 2, "07": 2, "-3": 2, "x": 2, "": 2,
        "4": 0, "5": 2.5, "6": null, "7": [1], "8": "many"
    })"),
                                        &skipped);
    ASSERT_TRUE(table);
    EXPECT_EQ(*table, (ParTable{{1, 1}, {2, 3}, {100, 17}}));
    // Six bad keys, from "0" to the empty one, and five bad values, for "4" to "8".
    EXPECT_EQ(skipped, 11);
    for (const char* broken : {"[1, 2]", "7", "\"par\"", "null"}) {
        EXPECT_FALSE(parTableFromJson(Json::parse(broken))) << broken;
    }
}

TEST(ParFile, TheTextReadsBackAsTheSameTable) {
    const ParTable table{{1, 1}, {2, 4}, {37, 12}};
    const std::string text = parFileText(table);
    EXPECT_EQ(text, "{\n  \"1\": 1,\n  \"2\": 4,\n  \"37\": 12\n}\n");
    EXPECT_EQ(parTableFromJson(Json::parse(text)), table);
    EXPECT_EQ(parTableFromJson(Json::parse(parFileText({}))), ParTable{});
}

}  // namespace
}  // namespace sluice::game

// Loading, saving and clearing levels.

#include "board_fixture.h"

#include "rules/levels/level_file.h"

namespace sluice::game::testing {
namespace {

// Takes boards through save, load and clear using real files in the fixture's scratch documents
// folder, then checks the cells, the size, the notices and what lies on disk. The board's mode
// decides where a load looks: Edit Mode reads the player's documents, Play Mode the shipped
// levels, so most tests set it first. Cells are addressed as (x, y) from 1, while the file's map
// is a list of columns.
TEST_F(BoardTest, EditModeSaveAndLoadGiveBackEveryCodeAndTheSize) {
    board->mode = "Edit Mode";
    for (int x = 1; x <= 8; ++x) {
        // Gives all 80 cells different codes, from 11 to 90, so swapped axes would show: (1, 2)
        // holds 12 and (2, 1) holds 21.
        for (int y = 1; y <= 10; ++y) board->setMapItem(x, y, MapCode(x * 10 + y));
    }
    // Smaller than the 8 by 10 cells filled above, so cells outside the used size must survive
    // too; it also differs from the 5 by 5 that clear leaves.
    board->setMapWidth(7);
    board->setMapHeight(9);
    ASSERT_TRUE(board->save("mine"));
    board->clear();
    EXPECT_EQ(board->getMapWidth(), 5);
    // Emptied here so that the count below covers the load alone.
    notices.clear();
    ASSERT_TRUE(board->load("mine"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, NOTICE_LOADED);
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 10; ++y) EXPECT_EQ(board->getMapItem(x, y), x * 10 + y);
    }
    EXPECT_EQ(board->getMapWidth(), 7);
    EXPECT_EQ(board->getMapHeight(), 9);
}

// Boards live in a folder of their own, so no id reaches the progress file, its temporaries or
// the logs; boards that earlier versions saved beside them still load.
TEST_F(BoardTest, BoardsLiveInAFolderOfTheirOwnAndOldOnesStillLoad) {
    board->mode = "Edit Mode";
    const fs::path docs = root_ / "documents";
    const std::string progress = R"({"_1": true, "1_rec": 4})";
    std::ofstream(docs / "settings.jsn") << progress;
    setLevel({{P, 1}});
    // The extension is added even to an id that already has it: "settings.jsn" becomes
    // boards/settings.jsn.jsn.
    for (const char* id : {"settings", "settings.jsn", ".settings.jsn.tmp-1-1", "error.log", "analytics"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(board->save(id));
        EXPECT_EQ(Board::boardFile(id), docs / "boards" / (std::string(id) + ".jsn"));
        const auto saved = readLevelFile(Board::boardFile(id));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->get(1, 1), MapCode(P));
    }
    std::ifstream in(docs / "settings.jsn");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), progress);

    std::ofstream(docs / "old.jsn") << R"({"map": [[-3]]})";
    ASSERT_TRUE(board->load("old"));
    EXPECT_EQ(board->getMapItem(1, 1), -3);
    // Saved again, it goes to the folder, which is read first from then on.
    board->setMapItem(1, 1, MapCode(P));
    ASSERT_TRUE(board->save("old"));
    // A third value, neither the old file's -3 nor the saved P, so the P read below can only come
    // from the boards folder.
    board->setMapItem(1, 1, MapCode(W));
    ASSERT_TRUE(board->load("old"));
    EXPECT_EQ(board->getMapItem(1, 1), P);
    EXPECT_TRUE(fs::exists(docs / "old.jsn")) << "an old board is never removed";
}

TEST_F(BoardTest, ALevelWithoutASizeAfterClearIsFiveByFive) {
    board->mode = "Edit Mode";
    board->clear();
    // The outer index is x - 1 and the inner y - 1: the 1 at map[0][1] lands on (1, 2), and "1000"
    // at map[1][2] on (2, 3).
    std::ofstream(root_ / "documents" / "short.jsn") << R"({"map": [[1000, 1], [null, -3, "1000", "x"]]})";
    ASSERT_TRUE(board->load("short"));
    EXPECT_EQ(board->getMapWidth(), 5);
    EXPECT_EQ(board->getMapHeight(), 5);
    EXPECT_EQ(board->getMapItem(1, 2), 1);
    EXPECT_EQ(board->getMapItem(2, 1), 0) << "null changes nothing";
    EXPECT_EQ(board->getMapItem(2, 3), 1000) << "a numeric text counts";
    EXPECT_EQ(board->getMapItem(2, 4), 0) << "other texts change nothing";
}

TEST_F(BoardTest, MissingOrBrokenLevelsChangeNothingAndSaySo) {
    setLevel({{W, 1}});
    EXPECT_FALSE(board->load("9999"));
    EXPECT_NE(errorLog().find("dat/levels/9999.jsn"), std::string::npos) << errorLog();
    board->mode = "Edit Mode";
    // Cut off inside the array, so the text is not valid JSON.
    std::ofstream(root_ / "documents" / "broken.jsn") << "{\"map\": [[1, 2";
    EXPECT_FALSE(board->load("broken"));
    EXPECT_FALSE(board->load("nothere"));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(board->getMapItem(2, 1), 1);
}

TEST_F(BoardTest, IdsThatAreNotPlainFileNamesAreRefused) {
    board->mode = "Edit Mode";
    // The explicit length keeps the zero byte; built from the pointer alone, the string would end
    // after "a".
    const std::string nul("a\0b", 3);
    for (const std::string& id : {std::string(), std::string("a/b"), std::string("..\\up"), std::string(".."),
                                  std::string("x\\y"), nul, std::string(65, 'a')}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(board->save(id));
        EXPECT_FALSE(board->load(id));
    }
    // 64 characters is the longest id accepted; the 65 above is one too many.
    EXPECT_TRUE(board->save(std::string(64, 'a')));
    EXPECT_FALSE(fs::exists(root_ / "a" / "b.jsn"));

    // Play Mode reads the shipped levels: a path out of their folder is refused the same way,
    // even one that would lead back to a real level.
    board->mode = "Play Mode";
    // Shows that level 1 loads by its plain id, so the refusal below is due to the path.
    EXPECT_TRUE(board->load("1"));
    EXPECT_FALSE(board->load("../levels/1"));
}

TEST_F(BoardTest, ClearEndsADragAndKeepsTheOldPictureUntilRedrawn) {
    setLevel({{W, W, W, W},
              {W, 1, P, W},
              {W, W, W, W}});
    touch(platform::TouchPhase::Began, centre(2, 2));
    ASSERT_TRUE(board->dragging());
    board->clear();
    EXPECT_FALSE(board->dragging());
    // The grid is emptied at once, while cellAt still gives what was last drawn.
    EXPECT_EQ(board->getMapItem(2, 2), 0);
    EXPECT_EQ(board->cellAt(1, 1)->item, W) << "nothing is redrawn until updateMap";
}

}  // namespace
}  // namespace sluice::game::testing

// The stage maker reached from the main menu of the real program: painting, resizing, the item
// picker, saving under an id, loading it back and loading a shipped level in Play Mode.

#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

// Paints a board in the stage maker through one long script, then checks the cells in the files it
// saved; the dumps serve for labels such as the mode and the current item. Each step works on the
// board, item and mode left by the one before, so moving a step changes what later saves hold.
// Saving under a new id at each stage keeps a picture of the board at that moment, and comparing
// those files shows what a load did or did not change. The label helper gives "" for a missing
// node, so a lost label fails as a mismatch.
std::string text(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node ? node->value("text", std::string()) : std::string();
}

// Script lines that answer the text prompt with text.
std::string answer(const std::string& typed) { return "wait 300\ntype " + typed + "\npress btn_ok\nwait 200\n"; }

TEST(StageMakerE2E, PaintSaveLoadAndTryAShippedLevel) {
    GameRun game("maker");
    // The folder has to exist first, as an ofstream creates none.
    fs::create_directories(game.file("documents"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(game.file("documents") / "settings.jsn") << R"({"stagemaker_on": true})";

    // 640 by 960: a 6 by 5 board sits at (80, 320).
    const auto at = [](int x, int y) { return std::to_string(80 + x * 80 - 40) + " " + std::to_string(320 + y * 80 - 40); };
    // Ends the line for a tap, while a drag needs two bare points on one line. Cells count from 1:
    // cell (1, 2) gives 80 + 80 - 40 = 120 and 320 + 160 - 40 = 440.
    const auto cell = [&at](int x, int y) { return at(x, y) + "\n"; };
    std::ostringstream s;
    // The width goes up once and the height up and down again, which leaves the 6 by 5 board that
    // the tap positions are worked out for. A brick asks for its number, hence the answer before
    // the drag. Load follows the mode: in Edit Mode it brings back a saved board, in Play Mode
    // "12" brings the shipped level.
    s << "wait 3500\npress btnGM\nwait 700\n" << game.dumpStep("start.json")
      << "press btnNew\npress btnSetWInc\npress btnSetHInc\npress btnSetHDec\n"
      << "press btnItemPath\ntap " << cell(1, 2) << "tap " << cell(2, 2) << "tap " << cell(3, 2)
      << "press btnItemDoor\ntap " << cell(3, 1)
      << "press btnItemBrick\n" << answer("3") << "drag " << at(2, 3) << " " << at(1, 3) << " 300\nwait 400\n"
      << "press btnItem\nwait 400\npress btn_wall_single\nwait 200\ntap " << cell(6, 5)
      << game.dumpStep("painted.json")
      << "press btnSave\n" << answer("mine")
      << "press btnNew\npress btnLoad\n" << answer("mine")
      << "press btnSave\n" << answer("again")
      << game.dumpStep("loaded.json")
      << "press btnMode\npress btnLoad\n" << answer("12")
      << "press btnSave\n" << answer("level12")
      << game.dumpStep("play.json")
      // An id the game uses for its own file, and a mistyped load: neither costs anything.
      << "press btnMode\npress btnSave\n" << answer("settings")
      << "press btnLoad\n" << answer("level21") << "press btnSave\n" << answer("after") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL, "640x960"), 0) << game.errors();

    auto start = game.dump("start.json");
    ASSERT_TRUE(start);
    EXPECT_EQ(text(*start, "lblMode"), "Edit Mode");
    EXPECT_EQ(text(*start, "lblItem"), "current item:0");

    auto painted = game.dump("painted.json");
    ASSERT_TRUE(painted);
    // The label follows the item picked last, here the single wall.
    EXPECT_EQ(text(*painted, "lblItem"), "current item:-29");

    const fs::path boards = game.file("documents") / "boards";
    const auto mine = readLevelFile(boards / "mine.jsn");
    ASSERT_TRUE(mine) << "the board was not saved in the boards folder";
    EXPECT_EQ(mine->width(), 6);
    EXPECT_EQ(mine->height(), 5);
    // get gives an optional, so a cell off the board fails the comparison instead of being read.
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(mine->get(x, 2), MapCode(1000)) << x;
    EXPECT_EQ(mine->get(3, 1), MapCode(100));
    EXPECT_EQ(mine->get(1, 3), MapCode(3)) << "a drag paints where it ends";
    EXPECT_EQ(mine->get(6, 5), MapCode(-29));
    // The drag began here, and its starting cell stays empty.
    EXPECT_EQ(mine->get(2, 3), MapCode(0));
    EXPECT_NE(game.output().find("stage saved."), std::string::npos);

    // Loaded back and saved again: the same file.
    EXPECT_EQ(GameRun::readText(boards / "again.jsn"), GameRun::readText(boards / "mine.jsn"));

    auto play = game.dump("play.json");
    ASSERT_TRUE(play);
    EXPECT_EQ(text(*play, "lblMode"), "Play Mode");
    const auto shipped = levelGrid(12);
    const auto tried = readLevelFile(boards / "level12.jsn");
    ASSERT_TRUE(shipped && tried);
    EXPECT_EQ(tried->width(), shipped->width());
    EXPECT_EQ(tried->height(), shipped->height());
    // Cells outside a board read as 0 on both sides, so the fixed 8 by 10 window also fits a
    // smaller level; the sizes are compared above.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 10; ++y) EXPECT_EQ(tried->get(x, y).value_or(0), shipped->get(x, y).value_or(0)) << x << "," << y;

    // Reads the file in documents itself. The board of the same name went to the boards folder, so
    // both must exist side by side.
    const auto settings = readDataFile(game.file("documents") / "settings.jsn", [](std::string_view, std::string_view) {});
    ASSERT_TRUE(settings) << "the board saved as \"settings\" replaced the progress";
    EXPECT_EQ(settings->value("stagemaker_on", Json()), Json(true));
    EXPECT_TRUE(readLevelFile(boards / "settings.jsn"));
    // The board from level 12 has to outlast the mode change, the save as "settings" and the load
    // of an unknown id, and give the same file again.
    EXPECT_EQ(GameRun::readText(boards / "after.jsn"), GameRun::readText(boards / "level12.jsn"))
        << "the failed load changed the board";
}

}  // namespace
}  // namespace sluice::game::e2e

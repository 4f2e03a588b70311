// The stage maker's ways out and its tools in the real program: back to the menu with and
// without unsaved changes, the check on boards of every kind (a long one off the event thread,
// stopped and left mid-way), a test play to the clear and back, and level codes through the
// clipboard, good and bad.

#include <variant>

#include "game/e2e/e2e_support.h"
#include "rules/board/grid_text.h"
#include "rules/levels/level_code.h"
#include "rules/levels/level_code_bytes.h"

namespace sluice::game::e2e {
namespace {

// 640 by 960, as the maker's own tests use.
constexpr ContentSize AREA{640, 960};
// Must agree with AREA: the program runs at this size, while tap and drag positions are worked out
// from AREA.
constexpr const char* SCREEN = "640x960";
// Needs the menu on show. run() puts it in front of every script, and a script that has gone back
// to the menu repeats it.
constexpr const char* TO_MAKER = "press btnGM\nwait 700\n";
constexpr const char* LEAVE_TITLE_TEXT = "Leave without saving?";

// Any node below whose text is text.
bool hasText(const Json& node, const std::string& text) {
    // The whole text has to match, so "Leave" is not found in "Leave without saving?". Visibility
    // is not looked at, so a false result means that the text is nowhere in the tree.
    if (node.is_object() && node.value("text", std::string()) == text) return true;
    if (node.is_object() && node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (hasText(child, text)) return true;
        }
    }
    return false;
}

// The text of the newest tip on the screen (tips stack up while older ones fade); "" when none.
std::string tipOf(const Json& node) {
    std::string newest;
    if (!node.is_object()) return newest;
    if (node.value("id", std::string()) == "tip") {
        for (const auto& child : node.value("children", Json::array())) {
            // A later text replaces an earlier one, here and in the search below. With tips "A"
            // and "B" in tree order the result is "B", the newer one.
            if (const std::string text = child.value("text", std::string()); !text.empty()) newest = text;
        }
    }
    for (const auto& child : node.value("children", Json::array())) {
        // An empty result from a branch without tips must not wipe out a text already found.
        if (const std::string text = tipOf(child); !text.empty()) newest = text;
    }
    return newest;
}

std::string answer(const std::string& typed) { return "wait 300\ntype " + typed + "\npress btn_ok\nwait 300\n"; }
// Puts text on the clipboard and imports it with the prompt as it comes.
std::string importStep(const std::string& text) { return "clipboard " + text + "\npress btnImport\nwait 300\npress btn_ok\nwait 300\n"; }
// std::get throws when the encoder returns something other than a string, so this is for boards
// that do have a code.
std::string codeOf(const Grid& g) { return std::get<std::string>(encodeLevelCode(g)); }

// The test framework builds a new fixture for each test, so each has its own GameRun and starts
// from the settings written in SetUp. A test hands its steps to run(), then reads the results
// through dumped() and board().
class StageMakerToolsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(game.file("documents"));
        std::ofstream(game.file("documents") / "settings.jsn") << R"({"stagemaker_on": true})";
    }
    // Adds the way into the maker and the final quit, so steps start in the maker and must not end
    // the program themselves. A fatal assertion cannot stand in a function that returns a value;
    // the code is returned for the test to assert on.
    int run(const std::string& steps) {
        const int code = game.run("wait 3500\n" + std::string(TO_MAKER) + steps + "quit\n", NO_LEVEL, SCREEN);
        EXPECT_EQ(code, 0) << game.errors();
        return code;
    }
    // A missing dump is reported here and read as an empty object, so the later checks still run.
    // Without that report, a check that something is absent would pass on the empty object.
    Json dumped(const std::string& name) {
        auto d = game.dump(name);
        EXPECT_TRUE(d) << name;
        return d ? *d : Json::object();
    }
    std::optional<Grid> board(const std::string& id) { return readLevelFile(game.file("documents") / "boards" / (id + ".jsn")); }
    static std::string at(int x, int y, int w, int h) {
        // The board is centred, then moved down by 40. For 5 by 5 this gives bx = (640 - 400) / 2
        // = 120 and by = (960 - 400) / 2 + 40 = 320, so cell (2, 2) is tapped at 240, 440. The
        // size passed in has to be that of the board on show, or the tap lands on another cell.
        const double bx = (AREA.w - w * 80.0) / 2, by = (AREA.h - h * 80.0) / 2 + 40;
        return std::to_string(bx + x * 80 - 40) + " " + std::to_string(by + y * 80 - 40);
    }

    GameRun game{"maker_tools"};
};

TEST_F(StageMakerToolsE2E, BackLeadsToTheMenuAskingOnlyWhenChangesWouldBeLost) {
    // The question is answered by button number: 1 is Leave and 2 is Cancel. Each return to the
    // menu is followed by TO_MAKER, so the next case begins in a newly opened maker.
    std::ostringstream s;
    // Nothing changed: straight back.
    s << "press btnBack\nwait 600\n" << game.dumpStep("menu1.json") << TO_MAKER
      // A painted cell is a change: the question, and Cancel stays.
      << "press btnNew\npress btnItemPath\ntap " << at(2, 2, 5, 5) << "\npress btnBack\nwait 100\n" << game.dumpStep("asked.json")
      << "alert 2\nwait 600\n" << game.dumpStep("stayed.json")
      // Escape asks the same, and Leave leaves.
      << "key escape\nwait 100\n" << game.dumpStep("asked2.json") << "alert 1\nwait 600\n" << game.dumpStep("menu2.json")
      << TO_MAKER
      // A saved board has nothing to lose.
      << "press btnNew\npress btnItemDoor\ntap " << at(3, 1, 5, 5) << "\npress btnSave\n" << answer("kept")
      << "key escape\nwait 600\n" << game.dumpStep("menu3.json");
    ASSERT_EQ(run(s.str()), 0);

    // btnGM on show and btnBack gone together tell the menu from the maker.
    const Json menu1 = dumped("menu1.json");
    EXPECT_TRUE(shown(menu1, "btnGM"));
    EXPECT_FALSE(findNode(menu1, "btnBack")) << "the maker is gone";
    EXPECT_FALSE(hasText(menu1, LEAVE_TITLE_TEXT));

    const Json asked = dumped("asked.json");
    EXPECT_TRUE(hasText(asked, LEAVE_TITLE_TEXT));
    EXPECT_TRUE(hasText(asked, "Leave"));
    EXPECT_TRUE(hasText(asked, "Cancel"));
    const Json stayed = dumped("stayed.json");
    EXPECT_TRUE(shown(stayed, "btnBack"));
    EXPECT_FALSE(hasText(stayed, LEAVE_TITLE_TEXT));
    EXPECT_TRUE(hasText(dumped("asked2.json"), LEAVE_TITLE_TEXT));
    EXPECT_TRUE(shown(dumped("menu2.json"), "btnGM"));
    EXPECT_FALSE(findNode(dumped("menu2.json"), "btnBack"));
    // Makes sure that the save happened, since the last way out tests leaving with nothing
    // unsaved.
    EXPECT_TRUE(board("kept"));
    const Json menu3 = dumped("menu3.json");
    EXPECT_TRUE(shown(menu3, "btnGM"));
    EXPECT_FALSE(hasText(menu3, LEAVE_TITLE_TEXT));
}

TEST_F(StageMakerToolsE2E, CheckTellsSolvableClosedOpenAndDoorlessBoardsAndALongCheckRunsAside) {
    const auto level12 = levelGrid(12);
    const auto level90 = levelGrid(90);
    const auto level80 = levelGrid(80);
    ASSERT_TRUE(level12 && level90 && level80);
    // The expected counts come from the solver itself, so the test holds no fixed numbers that a
    // changed level would make wrong.
    const int drags12 = solveLevel(*level12).drags;
    const int drags90 = solveLevel(*level90).drags;
    std::ostringstream s;
    // Each 1600 ms wait lets the last tip fade before the next check, so tipOf reads the new
    // answer. The small boards differ by little: a 1 between the doors closes the way, a dot there
    // leaves it open, and a row of ### in place of a door row takes that door away. Level 12 is
    // loaded in Play Mode, as that is where a number means a shipped level.
    s << "press btnMode\npress btnLoad\n" << answer("12") << "press btnMode\npress btnCheck\nwait 50\n" << game.dumpStep("solvable.json")
      << "wait 1600\n" << importStep(codeOf(testing::gridFromRows({"#D#", "#1#", "#D#"})))
      << "press btnCheck\nwait 50\n" << game.dumpStep("closed.json")
      << "wait 1600\n" << importStep(codeOf(testing::gridFromRows({"#D#", "#.#", "#D#"}))) << "press btnCheck\nwait 50\n"
      << game.dumpStep("open.json") << "wait 1600\n"
      << importStep(codeOf(testing::gridFromRows({"###", "#.#", "#D#"}))) << "press btnCheck\nwait 50\n"
      << game.dumpStep("notop.json") << "wait 1600\n"
      << importStep(codeOf(testing::gridFromRows({"#D#", "#.#", "###"}))) << "press btnCheck\nwait 50\n"
      << game.dumpStep("nobottom.json") << "wait 1600\n"
      // Level 90 needs more than the quick search: the tip stays up until the worker is done.
      << importStep(codeOf(*level90)) << "wait 1600\npress btnCheck\n" << game.dumpStep("checking.json")
      << "settle\nwait 50\n" << game.dumpStep("long.json") << "wait 1600\n"
      // Stopped: the answer never comes.
      << importStep(codeOf(*level80)) << "wait 1600\npress btnCheck\npress btnCheck\nwait 50\n" << game.dumpStep("stopped.json")
      << "settle\nwait 50\n" << game.dumpStep("after_stop.json")
      // Left mid-check: the screen goes, the worker is waited for, nothing arrives later.
      << "press btnMode\npress btnLoad\n" << answer("80") << "press btnCheck\npress btnBack\nwait 600\nsettle\nwait 100\n"
      << game.dumpStep("left.json");
    ASSERT_EQ(run(s.str()), 0);

    const Json solvable = dumped("solvable.json");
    const std::string words = "Solvable in " + std::to_string(drags12) + " drags";
    // The answer is given twice, as a passing tip and in the label that stays.
    EXPECT_EQ(tipOf(solvable), words);
    EXPECT_EQ(textOf(solvable, "lblCheck"), words);
    EXPECT_EQ(textOf(dumped("closed.json"), "lblCheck"), "No way through");
    EXPECT_EQ(tipOf(dumped("closed.json")), "No way through");
    EXPECT_EQ(textOf(dumped("open.json"), "lblCheck"), "Already open");
    EXPECT_EQ(textOf(dumped("notop.json"), "lblCheck"), "No top door");
    EXPECT_EQ(textOf(dumped("nobottom.json"), "lblCheck"), "No bottom door");

    // Dumped straight after the press with no wait, while the worker is still busy; settle then
    // waits for its answer.
    const Json checking = dumped("checking.json");
    EXPECT_EQ(tipOf(checking), "Checking...");
    EXPECT_EQ(textOf(checking, "lblCheck"), "Checking...");
    EXPECT_TRUE(hasText(checking, "Stop")) << "the check button stops a running check";
    const Json done = dumped("long.json");
    EXPECT_EQ(textOf(done, "lblCheck"), "Solvable in " + std::to_string(drags90) + " drags");
    // Searches the whole tree, as tipOf would miss an old tip lying under a newer one.
    EXPECT_FALSE(hasText(done, "Checking...")) << "the staying tip is gone";

    // The second press of btnCheck is the stop.
    EXPECT_EQ(tipOf(dumped("stopped.json")), "Check stopped");
    const Json afterStop = dumped("after_stop.json");
    // This dump comes after settle, so an answer from the stopped worker would have had time to
    // reach the label.
    EXPECT_EQ(textOf(afterStop, "lblCheck"), "");
    EXPECT_FALSE(hasText(afterStop, "Checking..."));

    const Json left = dumped("left.json");
    EXPECT_TRUE(shown(left, "btnGM"));
    // The wait and settle after leaving give a late answer its chance to show up over the menu.
    EXPECT_FALSE(hasText(left, "Checking..."));
}

TEST_F(StageMakerToolsE2E, TestPlayClearsTheBoardAsALevelAndComesBackToItAsItWas) {
    const auto level12 = levelGrid(12);
    ASSERT_TRUE(level12);
    const SolveResult solved = solveLevel(*level12);
    // The script below uses solution[0] and the par, so the level must have been solved.
    ASSERT_EQ(solved.status, LevelStatus::Solved);
    std::ostringstream s;
    // The check has to run before btnTest, because its answer becomes the par in the clear popup.
    // The path item is picked so that the return can be seen to keep it. Undo must put back the
    // first drag, as the full solution is then played from the starting position.
    s << "press btnMode\npress btnLoad\n" << answer("12") << "press btnMode\npress btnItemPath\npress btnCheck\nwait 1600\n"
      << "press btnTest\nwait 500\n" << game.dumpStep("trial.json") << AFTER_START_SIGNAL
      // One drag, taken back.
      << dragScript(*level12, solved.solution[0], AREA) << game.dumpStep("dragged.json") << "press btnUndo\nwait 300\n"
      << game.dumpStep("undone.json") << solutionScript(12, AREA) << AFTER_CLEAR << game.dumpStep("clear.json")
      << "press btnMenu\nwait 900\n" << game.dumpStep("back.json") << "press btnSave\n" << answer("after");
    ASSERT_EQ(run(s.str()), 0);

    const Json trial = dumped("trial.json");
    EXPECT_EQ(textOf(trial, "lblTitle"), "Test");
    EXPECT_FALSE(shown(trial, "sprHand"));
    EXPECT_EQ(textOf(dumped("dragged.json"), "lblDrags"), "Drags: 1");
    // Undo takes the drag off the count too; otherwise the clear would show one more than the
    // best.
    EXPECT_EQ(textOf(dumped("undone.json"), "lblDrags"), "Drags: 0");

    const Json clear = dumped("clear.json");
    EXPECT_TRUE(findNode(clear, "lblYourDrags"));
    EXPECT_EQ(textOf(clear, "lblLevel"), "Test");
    const std::string n = std::to_string(solved.drags);
    // The solver's own solution was played, so both numbers are the same and the perfect mark
    // shows.
    EXPECT_EQ(textOf(clear, "lblYourDrags"), n + " drags - best possible " + n) << "the check's answer is the par";
    EXPECT_TRUE(shown(clear, "sprPerfect"));
    EXPECT_FALSE(shown(clear, "btnNext")) << "a trial has no next level";
    EXPECT_EQ(textOf(clear, "lblMenu"), "Maker");

    const Json back = dumped("back.json");
    EXPECT_EQ(textOf(back, "lblMode"), "Edit Mode");
    // 1000 is the item of btnItemPath, chosen before the test play.
    EXPECT_EQ(textOf(back, "lblItem"), "current item:1000");
    const auto after = board("after");
    ASSERT_TRUE(after);
    EXPECT_EQ(levelCodeBoard(*after), levelCodeBoard(*level12)) << "the board is as it was before the test";

    // A trial is no clear of the game's level 12.
    const auto settings = game.settings();
    ASSERT_TRUE(settings);
    // A clear of level 12 in the game itself would be saved under this key, as level 1 is under
    // "_1".
    EXPECT_FALSE(settings->contains("_12"));
    EXPECT_FALSE(settings->contains("12_rec"));
}

TEST_F(StageMakerToolsE2E, ExportThenImportGivesTheSameBoard) {
    const auto level7 = levelGrid(7);
    ASSERT_TRUE(level7);
    std::ostringstream s;
    // The first import sets no clipboard text, so the prompt can only be filled by what btnExport
    // put there. btnNew comes before each import, so the old board cannot pass for an imported
    // one. Four backspaces wipe the four letters of "junk" before the paste.
    s << "press btnMode\npress btnLoad\n" << answer("7") << "press btnMode\npress btnExport\nwait 50\n" << game.dumpStep("exported.json")
      << "wait 1600\npress btnNew\npress btnImport\nwait 300\npress btn_ok\nwait 300\n" << game.dumpStep("imported.json")
      << "press btnSave\n" << answer("imported")
      // The prompt takes a pasted code too: junk typed, wiped, the code pasted over it.
      << "press btnNew\nclipboard junk\npress btnImport\nwait 300\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
      << "clipboard " << codeOf(*level7) << "\nkey ctrl+v\npress btn_ok\nwait 300\npress btnSave\n" << answer("pasted");
    ASSERT_EQ(run(s.str()), 0);

    EXPECT_EQ(tipOf(dumped("exported.json")), "Level code copied");
    EXPECT_EQ(tipOf(dumped("imported.json")), "Level imported");
    // Both ways in, the filled prompt and the pasted code, must give the same board.
    for (const char* id : {"imported", "pasted"}) {
        const auto got = board(id);
        ASSERT_TRUE(got) << id;
        EXPECT_EQ(*got, levelCodeBoard(*level7)) << id;
    }
}

TEST_F(StageMakerToolsE2E, BadCodesSayWhatIsWrongAndChangeNothing) {
    const auto level3 = levelGrid(3);
    ASSERT_TRUE(level3);
    const std::string good = codeOf(*level3);
    std::string mistyped = good;
    // Puts B in place of an A and A in place of anything else, so the character is sure to differ.
    // Position 10 lies behind the four-character prefix, in the body of the code.
    mistyped[10] = mistyped[10] == 'A' ? 'B' : 'A';
    struct Case {
        std::string code;
        std::string tip;
    };
    // Each case breaks the code in its own way: plain text, four characters cut off, one character
    // changed, another number in the prefix, a body of 600 characters. The last two are built from
    // bytes, and their tip speaks of the board, so they must get past the test for a broken code.
    const std::vector<Case> cases = {
        {"hello", "Not a level code, or a broken one"},
        {good.substr(0, good.size() - 4), "Not a level code, or a broken one"},
        {mistyped, "Not a level code, or a broken one"},
        {"SL9-" + good.substr(4), "Level code of another version"},
        {"SL1-" + std::string(600, 'A'), "Level code too long"},
        {testing::codeOfBytes({0x11, 200}), "Level code of an impossible board"},
        {testing::codeOfBytes({0x91, 101, 101, 101, 101, 101, 101, 101, 101, 101}), "Level code of an impossible board"},
    };
    std::ostringstream s;
    // Loads level 3 first, so that there is a real board for a bad code to spoil.
    s << "press btnMode\npress btnLoad\n" << answer("3") << "press btnMode\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index names the dump, and the loop below uses it to pair each tip with its case.
        // Without the long wait, a tip of the case before could stand in for a missing one.
        s << importStep(cases[i].code) << game.dumpStep("bad" + std::to_string(i) + ".json") << "wait 1600\n";
    }
    s << "press btnSave\n" << answer("after");
    ASSERT_EQ(run(s.str()), 0);

    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Shows just the first 30 characters, which keeps the 600-character code out of the
        // failure message.
        EXPECT_EQ(tipOf(dumped("bad" + std::to_string(i) + ".json")), cases[i].tip) << cases[i].code.substr(0, 30);
    }
    const auto after = board("after");
    ASSERT_TRUE(after);
    // One save after all the cases is enough: a change made by any of them would still be in the
    // board.
    EXPECT_EQ(levelCodeBoard(*after), levelCodeBoard(*level3)) << "no bad code changed the board";
}

}  // namespace
}  // namespace sluice::game::e2e

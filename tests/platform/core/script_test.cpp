/*
 * Checks the script language in two ways: by parsing text directly and by running the built
 * program headless on a script file. The parser tests look at the fields of each step and at the
 * line number and text quoted in errors. The program tests write a script into a scratch folder,
 * run it to its end, then judge the exit code, the captured output and the files the script asked
 * for. A dump step is what links the two sides, since it writes the display tree as JSON that the
 * test searches by id.
 */
#include "platform/app/script.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core_test_support.h"
#include "support/program_run.h"

namespace sluice::platform {
namespace {

using sluice::testing::ScratchFolder;
using Kind = ScriptStep::Kind;

TEST(ParseScript, ReadsEveryStepWithItsLine) {
    // Line endings are mixed on purpose, as the parser has to accept both CR LF and LF.
    const std::string source =
        "# a comment, then a blank line\r\n"
        "\n"
        "wait 250\r\n"
        "touch moved 10.5 20\n"
        "tap 1 2\n"
        "drag 1 2 3 4 500\n"
        "press btnTap\n"
        "type  two  words \n"
        "key escape\n"
        "key Ctrl+Shift+z\n"
        "alert 2\n"
        "suspend\n"
        "resume\n"
        "screenshot shots/a b.png\n"
        "dump out.json\n"
        "frames counts.txt\n"
        "listen 300\n"
        "clipboard SL1-abc def\n"
        "settle\n"
        "quit\n";
    std::string error;
    const auto steps = parseScript(source, error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 18u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_DOUBLE_EQ(s[0].ms, 250);
    EXPECT_EQ(s[1].kind, Kind::Touch);
    EXPECT_EQ(s[1].phase, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(s[1].x1, 10.5);
    EXPECT_DOUBLE_EQ(s[1].y1, 20);
    EXPECT_EQ(s[3].kind, Kind::Drag);
    EXPECT_DOUBLE_EQ(s[3].x2, 3);
    EXPECT_DOUBLE_EQ(s[3].y2, 4);
    EXPECT_DOUBLE_EQ(s[3].ms, 500);
    EXPECT_EQ(s[4].text, "btnTap");
    EXPECT_EQ(s[5].kind, Kind::Type);
    // Both spaces after the word "type" are dropped, while the double space inside the text and
    // the one at its end survive.
    EXPECT_EQ(s[5].text, "two  words ");  // typed text keeps its own spacing
    EXPECT_EQ(s[6].text, "escape");
    EXPECT_TRUE(s[6].key.is(Key::Escape));
    // Modifier names are accepted in mixed case, and the lower-case z gives the same key as
    // Key::Z.
    EXPECT_TRUE(s[7].key.is(Key::Z, {.ctrl = true, .shift = true}));
    EXPECT_EQ(s[8].number, 2);
    EXPECT_EQ(s[9].kind, Kind::Suspend);
    EXPECT_EQ(s[10].kind, Kind::Resume);
    // A path runs to the end of its line, spaces included, whereas "press a b" is rejected in the
    // next test.
    EXPECT_EQ(s[11].text, "shots/a b.png");
    EXPECT_EQ(s[12].kind, Kind::Dump);
    EXPECT_EQ(s[13].kind, Kind::Frames);
    EXPECT_EQ(s[13].text, "counts.txt");
    EXPECT_EQ(s[14].kind, Kind::Listen);
    EXPECT_DOUBLE_EQ(s[14].ms, 300);
    EXPECT_EQ(s[15].kind, Kind::Clipboard);
    EXPECT_EQ(s[15].text, "SL1-abc def");
    EXPECT_EQ(s[16].kind, Kind::Settle);
    EXPECT_EQ(s[17].kind, Kind::Quit);
    EXPECT_EQ(s[17].line, 20);
}

TEST(ParseScript, AMalformedStepNamesItsLine) {
    // Several of these would get past a simple number conversion: "nan" and "inf" are valid
    // floating-point text, "2x" starts with a digit, and 1e20 is whole but too large for a 64-bit
    // integer. Others have one word too many or too few, such as a drag without its duration.
    const char* malformed[] = {
        "wait",           "wait -5",          "wait soon",     "wait nan",
        "touch began 10", "touch pressed 1 2", "touch began 1 2 3",
        "tap 1",          "tap inf 2",        "tap 1 2x",      "drag 1 2 3 4",
        "drag 1 2 3 4 -1", "press",           "press a b",     "type",
        "key spacebar",   "key",              "key ctrl+",     "key ctrl+ctrl+z",
        "key hyper+z",    "key ctrl z",       "alert 0",       "alert 1.5",
        "alert two",      "alert 1e20",       "quit now",      "suspend 1",
        "screenshot",     "dump",             "frames",        "fly 1 2",
        "listen",         "listen -1",        "settle 100",    "clipboard",
    };
    for (const char* line : malformed) {
        std::string error;
        const std::string source = "wait 10\n# fine so far\n\n" + std::string(line) + "\nwait 10\n";
        EXPECT_FALSE(parseScript(source, error)) << line;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the line number.
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << line << " -> " << error;
        EXPECT_NE(error.find(line), std::string::npos) << line << " -> " << error;
    }
}

// Runs the real program headless on a script and keeps what it printed.
class ProgramTest : public ::testing::Test {
protected:
    int run(const std::string& script, std::string& output) {
        const std::string path = dir.file("script.txt");
        // The temporary stream is closed at the end of this statement, so the script is fully on
        // disk before the program starts.
        std::ofstream(path) << script;
        // Straight into level 1-1, past the splash screen and the menu.
        const auto result = sluice::testing::runProgram({SLUICE_BINARY, "--headless", "--level", "1-1", "--script", path,
                                                         "--home", dir.file("home"), "--res", SLUICE_BUILD_RES},
                                                        {.errorsToOutput = true});
        output = result.output;
        return result.exitCode;
    }
    // Depth first, returning the first match or null. The result points into the tree passed in,
    // so that tree has to outlive it. Nodes without an id read as an empty string instead of
    // throwing.
    static const nlohmann::json* findId(const nlohmann::json& node, const std::string& id) {
        if (node.value("id", "") == id) return &node;
        if (node.contains("children")) {
            for (const auto& c : node["children"]) {
                if (const auto* hit = findId(c, id)) return hit;
            }
        }
        return nullptr;
    }
    ScratchFolder dir{"script"};
};

// The program opens the level play screen of level 1-1.
TEST_F(ProgramTest, RunsAScriptHeadlessAndDumpsTheTree) {
    std::string output;
    const std::string dump = dir.file("tree.json"), shot = dir.file("shot.png");
    // The waits give the level and then the popup time to open before the next step needs them.
    // The script has no quit step, so reaching its end must also give exit code 0.
    ASSERT_EQ(run("wait 1500\npress btnPause\nwait 400\ndump " + dump + "\nscreenshot " + shot + "\n", output), 0)
        << output;

    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump written";
    // With exceptions turned off, bad JSON gives a discarded value, which the next line turns into
    // an ordinary test failure.
    const auto tree = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(tree.is_discarded());
    EXPECT_EQ(tree["type"], "root");
    const auto* title = findId(tree, "lblTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], "1 - 1");
    const auto* button = findId(tree, "btnPause");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["type"], "button");
    // The press opened the pause popup.
    for (const char* id : {"lblLevel", "btnClose", "btnRestart"}) EXPECT_NE(findId(tree, id), nullptr) << id;

    // Every node says what it is, where it is and whether it shows.
    int nodes = 0;
    // A std::function because the lambda calls itself by name. The root is counted and walked, but
    // is not held to the keys that the other nodes must have.
    std::function<void(const nlohmann::json&)> check = [&](const nlohmann::json& n) {
        ++nodes;
        if (n["type"] == "root") {
            for (const auto& c : n["children"]) check(c);
            return;
        }
        for (const char* key : {"type", "id", "bounds", "visible", "alpha"}) EXPECT_TRUE(n.contains(key)) << key << " in " << n.dump();
        for (const char* key : {"x", "y", "width", "height"}) EXPECT_TRUE(n["bounds"][key].is_number()) << n.dump();
        EXPECT_TRUE(n["visible"].is_boolean());
        if (n.contains("children")) {
            for (const auto& c : n["children"]) check(c);
        }
    };
    check(tree);
    // Guards against a nearly empty tree, on which the checks above would pass without proving
    // much.
    EXPECT_GT(nodes, 20);
    const auto& b = (*button)["bounds"];
    EXPECT_GT(b["width"].get<double>(), 0);
    EXPECT_EQ((*button)["visible"], true);

    // SurfacePtr owns the loaded surface, so it is released even though only the null check
    // matters here.
    EXPECT_NE(SurfacePtr(IMG_Load(shot.c_str())), nullptr) << "the screenshot does not decode";
}

// A drag goes through the same input path as a finger: on level 1-1 the brick at cell (3, 3)
// of the 5 by 5 board (placed at 120, 408 on a 640 by 1136 content area) dragged one cell
// right clears the level, and the clear popup shows its star.
TEST_F(ProgramTest, DragMovesABrickThroughTheSameInputPath) {
    std::string output;
    const std::string before = dir.file("before.json"), after = dir.file("after.json");
    // Cells are 80 wide, counted from 1, so the middle of cell (3, 3) is at 120 + 2.5 * 80 = 320
    // across and 408 + 2.5 * 80 = 608 down. Ending at 400 moves the brick exactly one cell.
    ASSERT_EQ(run("wait 1500\ndump " + before + "\ndrag 320 608 400 608 300\nwait 3000\ndump " + after + "\n", output), 0)
        << output;
    // A missing star and a hidden one both count as not shown, so the check before the drag holds
    // whether or not the popup is already in the tree.
    auto starShown = [&](const std::string& path) {
        std::ifstream in(path);
        const auto tree = nlohmann::json::parse(in, nullptr, false);
        const auto* star = findId(tree, "sprStar");
        return star && (*star)["visible"] == true;
    };
    EXPECT_FALSE(starShown(before));
    EXPECT_TRUE(starShown(after));
}

TEST_F(ProgramTest, FailingStepsEndTheRunWithTheirLine) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"wait 10\n\nwiggle 3\n", "line 3"},              // rejected before the run starts
        {"wait 10\npress noSuchButton\nquit\n", "line 2"},  // fails while running
        {"alert 1\n", "line 1"},                          // no alert is shown
    };
    for (const auto& c : cases) {
        std::string output;
        // Any non-zero code will do here, since the cases fail at different stages: one while
        // parsing, the others while running.
        EXPECT_NE(run(c.script, output), 0) << c.script;
        EXPECT_NE(output.find(c.line), std::string::npos) << c.script << " -> " << output;
    }
}

// /dev/full takes the open and fails every write with "no space left", as a full disk does.
TEST_F(ProgramTest, AWriteThatFailsOnAFullDiskIsAFailedStep) {
    for (const char* step : {"memory", "screenshot", "dump"}) {
        std::string output;
        const std::string script = "wait 10\n" + std::string(step) + " /dev/full\nquit\n";
        // The exact code matters: 2 reports a failed step, and the quit on the next line must not
        // turn the run into a success.
        EXPECT_EQ(run(script, output), 2) << step << " -> " << output;
        EXPECT_NE(output.find("line 2"), std::string::npos) << step << " -> " << output;
    }
}

}  // namespace
}  // namespace sluice::platform

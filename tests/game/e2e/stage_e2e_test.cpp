// The stage screen and the level picker, driven through the real program: the way back from a
// level, turning the pages, starting a level, and a player's first level from a fresh start.

#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

// Drives the program with text scripts and judges it by the JSON node trees it dumps on the way. A
// test joins presses, waits and dump steps into one script, runs it, asserts exit code 0 first,
// and then reads the dumps by name. The helpers search a dump by node id and hand back pointers
// into it, so a dump has to stay alive as long as the nodes found in it. Waits follow the steps
// that start an animation, because a dump taken mid-way would show both the old and the new state.
constexpr double SCREEN_W = 640;
// Splash (2500 ms) and the cross-fade into the menu; then Play's cross-fade into the stages.
constexpr const char* TO_MENU = "wait 3200\n";
// Presses a button of the menu, so a script puts TO_MENU before it.
constexpr const char* TO_STAGES = "press btnPlay\nwait 600\n";
// btnMenu of a game popup: its 300 ms exit, then the picker's 200 ms entrance.
constexpr const char* TO_PICKER = "press btnMenu\nwait 700\n";
// The picker's 300 ms exit.
constexpr const char* CLOSE_PICKER = "key escape\nwait 400\n";

// Walks the tree depth first and adds a node ahead of its children, which gives the tree order the
// tests rely on. Results are appended to out without clearing it. A node without an id reads as ""
// and matches no real id.
void collect(const Json& node, const std::string& id, std::vector<const Json*>& out) {
    if (!node.is_object()) return;
    if (node.value("id", std::string()) == id) out.push_back(&node);
    if (node.contains("children")) {
        // The loop takes children by reference: the pointers kept in out must point into the
        // caller's dump, not into copies that end with the loop.
        for (const auto& child : node["children"]) collect(child, id, out);
    }
}

// The shown nodes with this id that lie on the screen (the stage pages beside the one on show
// are shown too, only off the screen), in tree order.
std::vector<const Json*> onScreen(const Json& dump, const std::string& id) {
    std::vector<const Json*> all, out;
    collect(dump, id, all);
    for (const Json* node : all) {
        // A node whose bounds have no x gets -1 and so counts as off the screen.
        const double x = (*node)["bounds"].value("x", -1.0);
        // The left edge alone decides: x 639 is on the screen, x 640 belongs to a page on the
        // right, and a page turned away to the left has a negative x. A node without visible or
        // alpha entries counts as hidden.
        if (node->value("visible", false) && node->value("alpha", 0.0) > 0 && x >= 0 && x < SCREEN_W) out.push_back(node);
    }
    return out;
}

// Takes the first match in tree order. No match gives "", so a missing label fails a comparison
// with a real text instead of stopping the test.
std::string textOnScreen(const Json& dump, const std::string& id) {
    auto nodes = onScreen(dump, id);
    return nodes.empty() ? std::string() : (*nodes.front()).value("text", std::string());
}

// How many level items show a gold and a grey star.
std::pair<int, int> stars(const Json& dump) {
    // Cast to int so that the result has the type of the std::pair{1, 19} the tests compare it
    // with.
    return {static_cast<int>(onScreen(dump, "sprStar").size()), static_cast<int>(onScreen(dump, "sprStar_gray").size())};
}

// Gives "x y" with one space between, the form a tap line takes. Bounds of x 100, y 200, width 80
// and height 40 give "140 220".
std::string centreOf(const Json& node) {
    const Json& b = node["bounds"];
    std::ostringstream s;
    s << b.value("x", 0.0) + b.value("width", 0.0) / 2 << " " << b.value("y", 0.0) + b.value("height", 0.0) / 2;
    return s.str();
}

TEST(StageE2E, MenuAfterAClearLandsOnThePickerOfTheStagePlayed) {
    GameRun game("stage_back");
    std::ostringstream s;
    // One run gives four dumps: the picker after clearing level 1, the stage page left when the
    // picker closes, the next page, and the first page again. The 500 ms after each arrow lets the
    // page finish turning, or labels of two pages could be on the screen together.
    s << AFTER_START_SIGNAL << solutionScript(1) << AFTER_CLEAR << TO_PICKER << game.dumpStep("picker.json")
      << CLOSE_PICKER << game.dumpStep("stage.json")
      << "press btnNext\nwait 500\n" << game.dumpStep("page2.json")
      << "press btnPrev\nwait 500\n" << game.dumpStep("page1.json") << "quit\n";
    ASSERT_EQ(game.run(s.str()), 0) << game.errors();

    auto picker = game.dump("picker.json");
    ASSERT_TRUE(picker);
    EXPECT_EQ(textOnScreen(*picker, "lblStage"), "Stage - 1");
    auto gold = onScreen(*picker, "sprStar");
    // An assertion, as gold.front() is read below and needs an element.
    ASSERT_EQ(gold.size(), 1u);
    // One gold and 19 grey stars add up to the 20 levels of a stage.
    EXPECT_EQ(stars(*picker), (std::pair{1, 19}));
    // The gold star is on the first item: the first star node in tree order is level 1's.
    std::vector<const Json*> allStars;
    // collect also returns the gold stars that are hidden on uncleared levels, which onScreen
    // drops. So the front of this list is the first item's star whether it is lit or not.
    collect(*picker, "sprStar", allStars);
    ASSERT_FALSE(allStars.empty());
    // Compares node addresses, which works because both lists point into the same dump. Had
    // another level been lit, gold.front() would be a later node.
    EXPECT_EQ(allStars.front(), gold.front());
    // Neither page arrow shows while the picker is up, though btnNext is back in the next dump
    // once it has closed.
    EXPECT_FALSE(shown(*picker, "btnPrev"));
    EXPECT_FALSE(shown(*picker, "btnNext"));

    auto stage = game.dump("stage.json");
    ASSERT_TRUE(stage);
    EXPECT_TRUE(onScreen(*stage, "sprLevelBg").empty()) << "the picker stayed";
    EXPECT_EQ(textOnScreen(*stage, "lblStage"), "Stage - 1");
    EXPECT_EQ(textOnScreen(*stage, "lblStars"), "1/20");
    EXPECT_TRUE(shown(*stage, "btnNext"));
    // The first page has nothing before it, so just the forward arrow shows.
    EXPECT_FALSE(shown(*stage, "btnPrev"));

    auto page2 = game.dump("page2.json");
    ASSERT_TRUE(page2);
    EXPECT_EQ(textOnScreen(*page2, "lblStage"), "Stage - 2");
    // The star won in stage 1 must not count towards stage 2.
    EXPECT_EQ(textOnScreen(*page2, "lblStars"), "0/20");
    EXPECT_TRUE(shown(*page2, "btnPrev"));
    EXPECT_TRUE(shown(*page2, "btnNext"));

    auto page1 = game.dump("page1.json");
    ASSERT_TRUE(page1);
    EXPECT_EQ(textOnScreen(*page1, "lblStage"), "Stage - 1");
    EXPECT_FALSE(shown(*page1, "btnPrev"));
}

TEST(StageE2E, ADragFromAStageButtonTurnsThePageAndALevelButtonStartsThatLevel) {
    GameRun game("stage_drag");
    // Reach the stage screen through the pause popup, and learn where its buttons are.
    const std::string toStages = std::string(AFTER_START_SIGNAL) + "press btnPause\nwait 400\n" + TO_PICKER;
    // A first run just to measure. The second run repeats the same toStages steps, so the
    // positions read here hold there too.
    ASSERT_EQ(game.run(toStages + game.dumpStep("probe.json") + "quit\n"), 0) << game.errors();
    auto probe = game.dump("probe.json");
    ASSERT_TRUE(probe);
    auto stageButtons = onScreen(*probe, "btnStage");
    auto levelButtons = onScreen(*probe, "btnLevel");
    // The neighbouring pages have a btnStage as well; onScreen leaves the one on show.
    ASSERT_EQ(stageButtons.size(), 1u);
    ASSERT_EQ(levelButtons.size(), 20u);
    const std::string stageButton = centreOf(*stageButtons.front());
    // The part after the space is the y: "320 480" gives "480". The drag keeps to this height from
    // start to end.
    const std::string sy = stageButton.substr(stageButton.find(' ') + 1);
    // A release snaps to the nearest page: the drag goes more than half a page, from the
    // button's right end.
    const Json& bounds = (*stageButtons.front())["bounds"];
    // The drag runs 360 to the left, past the 320 that is half of a 640 page. Begun at a button
    // centre of x 320 it would end at -40, off the screen; the right end leaves it room.
    const double sx = bounds.value("x", 0.0) + bounds.value("width", 0.0) - 20;

    std::ostringstream s;
    // The tap after the drag reuses the button position measured on page 1, since the button of
    // page 2 comes to rest at the same place. In the same way levelButtons[4], measured in stage
    // 1's picker, hits the fifth level in stage 2's.
    s << toStages << CLOSE_PICKER
      << "drag " << sx << " " << sy << " " << sx - 360 << " " << sy << " 300\nwait 600\n" << game.dumpStep("dragged.json")
      << "tap " << stageButton << "\nwait 400\n" << game.dumpStep("picker2.json")
      << "tap " << centreOf(*levelButtons[4]) << "\nwait 500\n" << game.dumpStep("level.json") << "quit\n";
    ASSERT_EQ(game.run(s.str()), 0) << game.errors();

    auto dragged = game.dump("dragged.json");
    ASSERT_TRUE(dragged);
    // The drag starts on btnStage, so its release there must not count as a press of the button.
    EXPECT_TRUE(onScreen(*dragged, "sprLevelBg").empty()) << "the drag opened the picker";
    EXPECT_EQ(textOnScreen(*dragged, "lblStage"), "Stage - 2");

    auto picker = game.dump("picker2.json");
    ASSERT_TRUE(picker);
    EXPECT_FALSE(onScreen(*picker, "sprLevelBg").empty());
    EXPECT_EQ(stars(*picker), (std::pair{0, 20}));

    auto level = game.dump("level.json");
    ASSERT_TRUE(level);
    const Json* title = findNode(*level, "lblTitle");
    ASSERT_TRUE(title);
    // Index 4 counts from 0, so it is level 5, and the page turned to is stage 2.
    EXPECT_EQ(title->value("text", std::string()), "2 - 5");
    EXPECT_EQ(findNode(*level, "sprLevelBg"), nullptr) << "the picker outlived the change of screen";
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    // The page is stored counting from 1, as in the titles: stage 2 is saved as 2.
    EXPECT_EQ((*settings)["last_stage_page"], Json(2));
}

TEST(StageE2E, LeavingAfterPlayMovedIntoTheNextStageShowsThatStage) {
    GameRun game("stage_advance");
    std::ostringstream s;
    // The run starts at 2-20, which is level (2 - 1) * 20 + 20 = 40, the last of its stage.
    // btnNext after the clear therefore crosses into stage 3, and the new level needs its own
    // start signal before the pause button is pressed.
    s << AFTER_START_SIGNAL << solutionScript(40) << AFTER_CLEAR
      << "press btnNext\nwait 500\n" << AFTER_START_SIGNAL
      << "press btnPause\nwait 400\n" << TO_PICKER << game.dumpStep("picker.json") << CLOSE_PICKER
      << game.dumpStep("stage.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "2-20"), 0) << game.errors();

    auto picker = game.dump("picker.json");
    ASSERT_TRUE(picker);
    std::vector<const Json*> titles;
    // Both the pages and the picker have a lblStage. The picker comes last in tree order, so
    // back() reads its title, where textOnScreen would take the first one found.
    collect(*picker, "lblStage", titles);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back()->value("text", std::string()), "Stage - 3") << "the picker in front is stage 3's";
    // The level just cleared belongs to stage 2, so stage 3 has no gold star.
    EXPECT_EQ(stars(*picker), (std::pair{0, 20}));
    auto stage = game.dump("stage.json");
    ASSERT_TRUE(stage);
    EXPECT_EQ(textOnScreen(*stage, "lblStage"), "Stage - 3");
    EXPECT_TRUE(shown(*stage, "btnPrev"));
    EXPECT_TRUE(shown(*stage, "btnNext"));
}

TEST(StageE2E, AFreshStartThroughPlayToAFirstStarAndBack) {
    GameRun game("stage_fresh");
    std::ostringstream s;
    // Goes through the menus by button id instead of starting in a level. Twenty nodes are called
    // btnLevel, and the press has to start level 1: the script then plays that level's solution,
    // and the saved "_1" is checked at the end.
    s << TO_MENU << TO_STAGES << game.dumpStep("stages.json") << "press btnStage\nwait 400\n"
      << game.dumpStep("picker.json") << "press btnLevel\nwait 500\n" << AFTER_START_SIGNAL << solutionScript(1)
      << AFTER_CLEAR << TO_PICKER << game.dumpStep("back.json") << CLOSE_PICKER << game.dumpStep("stage.json")
      << "press btnBack\nwait 600\n" << game.dumpStep("menu.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    auto stages = game.dump("stages.json");
    ASSERT_TRUE(stages);
    EXPECT_EQ(textOnScreen(*stages, "lblStage"), "Stage - 1");
    EXPECT_EQ(textOnScreen(*stages, "lblStars"), "0/20");
    EXPECT_FALSE(shown(*stages, "btnPrev"));
    EXPECT_TRUE(shown(*stages, "btnNext"));
    auto picker = game.dump("picker.json");
    ASSERT_TRUE(picker);
    // The count before the clear, which gives the 1 and 19 found afterwards in the same run their
    // meaning.
    EXPECT_EQ(stars(*picker), (std::pair{0, 20}));

    auto back = game.dump("back.json");
    ASSERT_TRUE(back);
    EXPECT_EQ(stars(*back), (std::pair{1, 19}));
    auto stage = game.dump("stage.json");
    ASSERT_TRUE(stage);
    EXPECT_EQ(textOnScreen(*stage, "lblStars"), "1/20");
    auto menu = game.dump("menu.json");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(shown(*menu, "btnPlay"));
    EXPECT_EQ(findNode(*menu, "layerSlide"), nullptr);
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_1"], Json(true));
    // Stage 1 is stored as the page last shown, though the player has gone on to the menu since.
    EXPECT_EQ((*settings)["last_stage_page"], Json(1));
}

}  // namespace
}  // namespace sluice::game::e2e

// Playing without a pointer, through the real program: the keyboard alone from the splash screen
// to a cleared level, a virtual game pad plugged in and out while the game runs, the quit
// prompt of the main menu, and the stage pages turned by keys and the wheel.

#include "game/e2e/e2e_support.h"
#include "rules/play/play_model.h"

namespace sluice::game::e2e {
namespace {

// The id of the button that holds the keyboard's focus ring in a dump; "" when none shows.
std::string focusedId(const Json& node, const std::string& parent = "") {
    if (!node.is_object() || !node.value("visible", true)) return "";
    if (node.value("id", std::string()) == "focusRing") return parent;
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (auto id = focusedId(child, node.value("id", std::string())); !id.empty()) return id;
        }
    }
    return "";
}

// The bricks of a grid in the order Tab visits them: by their top-left cell, rows first.
std::vector<int> tabOrder(const Grid& grid) {
    std::vector<std::pair<GridPos, int>> corners;
    for (const int code : grid.brickCodes()) {
        auto cells = grid.cellsOf(code);
        corners.push_back({*std::min_element(cells.begin(), cells.end(),
                                             [](GridPos a, GridPos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }),
                           code});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    std::vector<int> codes;
    for (const auto& c : corners) codes.push_back(c.second);
    return codes;
}

// The centre of a brick, in cells.
std::pair<double, double> centreOf(const Grid& grid, int code) {
    double x = 0, y = 0;
    const auto cells = grid.cellsOf(code);
    for (const GridPos p : cells) {
        x += p.x;
        y += p.y;
    }
    return {x / static_cast<double>(cells.size()), y / static_cast<double>(cells.size())};
}

// The solution of a level played with keys, from the first brick in Tab order selected: each
// drag selects its brick (Tab presses on the keyboard, a direction of the D-pad on a pad),
// picks it up, walks its waypoints a cell at a time and puts it down.
struct PlayKeys {
    bool pad = false;
    std::string prefix;  // "key " or "pad press "
    std::string pick, drop, left, right, up, down, next;
};
const PlayKeys KEYBOARD{false, "key ", "return", "space", "left", "right", "up", "down", "tab"};
const PlayKeys PAD{true, "pad press ", "a", "a", "dpleft", "dpright", "dpup", "dpdown", ""};

std::string solutionByKeys(int levelId, const PlayKeys& keys) {
    auto level = levelGrid(levelId);
    if (!level) return "# no level\n";
    const SolveResult solved = solveLevel(*level);
    PlayModel play(*level);
    int selected = tabOrder(*level).front();
    std::ostringstream s;
    auto press = [&](const std::string& key) { s << keys.prefix << key << "\nwait 40\n"; };
    for (const Drag& drag : solved.solution) {
        if (drag.code != selected && !keys.pad) {
            const std::vector<int> order = tabOrder(play.current());
            const auto n = static_cast<long>(order.size());
            const long from = std::find(order.begin(), order.end(), selected) - order.begin();
            const long to = std::find(order.begin(), order.end(), drag.code) - order.begin();
            for (long i = 0; i < ((to - from) % n + n) % n; ++i) press(keys.next);
        } else if (drag.code != selected) {
            // The levels these tests play have bricks that lie plainly one way of each other.
            const auto [fx, fy] = centreOf(play.current(), selected);
            const auto [tx, ty] = centreOf(play.current(), drag.code);
            press(std::abs(tx - fx) >= std::abs(ty - fy) ? (tx < fx ? keys.left : keys.right) : (ty < fy ? keys.up : keys.down));
        }
        selected = drag.code;
        press(keys.pick);
        for (std::size_t i = 1; i < drag.waypoints.size(); ++i) {
            GridPos at = drag.waypoints[i - 1];
            const GridPos to = drag.waypoints[i];
            while (at.x != to.x || at.y != to.y) {
                const int dx = (to.x > at.x) - (to.x < at.x), dy = dx ? 0 : (to.y > at.y) - (to.y < at.y);
                press(dx < 0 ? keys.left : dx > 0 ? keys.right : dy < 0 ? keys.up : keys.down);
                at.x += dx;
                at.y += dy;
            }
        }
        press(keys.drop);
        s << "wait 200\n";
        EXPECT_TRUE(play.drag(drag.code, {drag.to.x - drag.from.x, drag.to.y - drag.from.y}));
    }
    return s.str();
}

TEST(KeysE2E, TheKeyboardAloneLeadsFromTheMenuToAClearedLevel) {
    GameRun game("keyboard_play");
    std::ostringstream s;
    // The splash screen, then the main menu: the first key only shows where the focus is.
    s << "wait 3300\nkey down\nwait 50\n" << game.dumpStep("menu.json") << "key return\nwait 700\n"
      << "key return\nwait 50\n" << game.dumpStep("stage.json") << "key return\nwait 500\n"
      << "key return\nkey right\nwait 50\n" << game.dumpStep("picker.json") << "key return\nwait 600\n"
      << AFTER_START_SIGNAL << "key tab\nwait 50\n" << game.dumpStep("selected.json")
      << solutionByKeys(2, KEYBOARD) << AFTER_CLEAR
      << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    auto menu = game.dump("menu.json"), stage = game.dump("stage.json"), picker = game.dump("picker.json");
    auto selected = game.dump("selected.json"), clear = game.dump("clear.json");
    ASSERT_TRUE(menu && stage && picker && selected && clear);
    EXPECT_EQ(focusedId(*menu), "btnPlay");
    EXPECT_EQ(focusedId(*stage), "btnStage");
    EXPECT_EQ(focusedId(*picker), "btnLevel") << "the second level's button, right of the first";
    EXPECT_TRUE(shown(*selected, "keySelection"));
    EXPECT_EQ(textOf(*clear, "lblTitle"), "1 - 2");
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_2"], Json(true));
    EXPECT_EQ((*settings)["2_drags"], Json(2)) << "each pick-up and put-down is one drag";
}

TEST(KeysE2E, AVirtualPadPluggedInWhileTheGameRunsClearsALevelAndMayBePulledOutAndBackIn) {
    GameRun game("pad_play");
    std::ostringstream s;
    // The first press selects the first brick; the D-pad held down then selects the one below,
    // and the pad is pulled out while it is held. Plugged in again, the stick goes back left.
    s << AFTER_START_SIGNAL << "pad attach\nwait 50\npad press dpright\nwait 50\n" << game.dumpStep("first.json")
      << "pad down dpdown\nwait 50\npad detach\nwait 600\npad attach\nwait 50\n"
      << "pad stick -1 0\nwait 50\npad stick 0 0\nwait 50\n" << solutionByKeys(2, PAD) << AFTER_CLEAR
      << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "1-2"), 0) << game.errors();
    auto first = game.dump("first.json"), clear = game.dump("clear.json");
    ASSERT_TRUE(first && clear);
    EXPECT_TRUE(shown(*first, "keySelection")) << "the pad's first press selects a brick";
    EXPECT_TRUE(findNode(*clear, "btnNext")) << "the clear popup is up";
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["2_drags"], Json(2));
}

TEST(KeysE2E, EscapeOnTheMainMenuAsksBeforeQuitting) {
    GameRun game("quit_prompt");
    std::ostringstream s;
    // Cancel, then Escape again on the prompt (its cancel), then Quit.
    s << "wait 3300\nkey escape\nwait 50\n" << game.dumpStep("asked.json") << "alert 2\nwait 50\n"
      << game.dumpStep("stayed.json") << "key escape\nwait 50\nkey escape\nwait 50\n" << game.dumpStep("escaped.json")
      << "key escape\nwait 50\nalert 1\nwait 100\n" << game.dumpStep("after.json") << "wait 100000\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();
    auto asked = game.dump("asked.json"), stayed = game.dump("stayed.json"), escaped = game.dump("escaped.json");
    ASSERT_TRUE(asked && stayed && escaped);
    EXPECT_FALSE(findNode(*escaped, "alert")) << "Escape on the prompt is its Cancel";
    EXPECT_EQ(textOf(*asked, "alertTitle"), "Quit Sluice?");
    EXPECT_TRUE(findNode(*asked, "alertButton1") && findNode(*asked, "alertButton2"));
    EXPECT_FALSE(findNode(*stayed, "alert")) << "Cancel closes the prompt";
    EXPECT_TRUE(findNode(*stayed, "btnPlay"));
    EXPECT_FALSE(game.dump("after.json")) << "Quit ends the run at once";
}

TEST(KeysE2E, KeysAndTheWheelTurnTheStagePagesAndEscapeLeavesForTheMenu) {
    GameRun game("stage_keys");
    std::ostringstream s;
    s << "wait 3300\nkey return\nkey return\nwait 700\n"
      << "key right\nwait 500\nkey pagedown\nwait 500\nwheel 320 500 0 -1\nwheel 320 500 0 -1\nwait 500\n"
      << "key left\nwait 500\n" << game.dumpStep("pages.json") << "key escape\nwait 700\nquit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();
    // Right, Page Down and one notch of the wheel (the second came during that turn) to page 4,
    // Left back to 3.
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["last_stage_page"], Json(3));
}

}  // namespace
}  // namespace sluice::game::e2e

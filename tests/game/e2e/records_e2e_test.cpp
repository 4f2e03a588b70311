// The records popup, the rating reminder where a rating page exists, and the ending after the
// 100th clear, through the real program.

#include "game/e2e/e2e_support.h"
#include "game/flow/level_text.h"

namespace sluice::game::e2e {
namespace {

// The logo's sequence (2500 ms) and the cross-fade into the menu (400 ms).
constexpr const char* TO_MENU = "wait 3000\n";
// A popup's 200 ms entrance, and some.
constexpr const char* POPUP_IN = "wait 400\n";

int storedSeconds(const Json& settings, int levelId) {
    const std::string key = std::to_string(levelId) + "_rec";
    return settings.contains(key) && settings[key].is_number() ? settings[key].get<int>() : -1;
}

// Writes settings.jsn as another run of the game would have left it.
void prepareSettings(const GameRun& game, const Json& settings) {
    fs::create_directories(game.file("documents"));
    std::ofstream(game.file("documents") / "settings.jsn") << settings.dump();
}

// A copy of the shipped resources whose build configuration names the app's package, as a
// build for a store would.
fs::path resourcesWithPackageName(const GameRun& game) {
    const fs::path res = game.file("resources-copy");
    fs::copy(SLUICE_BUILD_RES, res, fs::copy_options::recursive);
    std::ifstream in(res / "dat" / "cfgex.jsn");
    Json cfgex = Json::parse(in);
    in.close();
    cfgex["PackageName"]["default"] = "org.sluice.game";
    std::ofstream(res / "dat" / "cfgex.jsn") << cfgex.dump(2);
    return res;
}

TEST(RecordsE2E, TheTrophyOpensRecordsWithTheFiguresOfThePlayersClears) {
    GameRun game("records");
    const auto level3 = levelGrid(3);
    ASSERT_TRUE(level3);
    const SolveResult solved3 = solveLevel(*level3);
    ASSERT_FALSE(solved3.solution.empty());
    // 1-1 and 1-2 in their par, 1-3 with a drag there and back: two perfect clears of three.
    std::ostringstream play;
    play << AFTER_START_SIGNAL << solutionScript(1) << AFTER_CLEAR << game.dumpStep("clear.json") << "press btnNext\nwait 500\n"
         << AFTER_START_SIGNAL << solutionScript(2) << AFTER_CLEAR << "press btnNext\nwait 500\n" << AFTER_START_SIGNAL
         << dragScript(*level3, solved3.solution[0]) << dragScript(*level3, reversedDrag(solved3.solution[0]))
         << solutionScript(3) << AFTER_CLEAR << "quit\n";
    ASSERT_EQ(game.run(play.str(), "1-1"), 0) << game.errors();
    auto clear = game.dump("clear.json");
    ASSERT_TRUE(clear);
    EXPECT_TRUE(findNode(*clear, "pop_clear")) << "the clear popup's dialog carries its name";

    std::ostringstream look;
    look << TO_MENU << game.dumpStep("menu.json") << "press btnGamecenter\n" << POPUP_IN << game.dumpStep("records.json")
         << "screenshot " << game.file("records.png").string() << "\nkey escape\nwait 500\n" << game.dumpStep("closed.json");
    for (int i = 0; i < 10; ++i) look << "press btn_admin\nwait 100\n";
    look << "wait 100\n" << game.dumpStep("prompt.json") << "quit\n";
    ASSERT_EQ(game.run(look.str(), NO_LEVEL), 0) << game.errors();

    auto menu = game.dump("menu.json");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(shown(*menu, "btnRecords")) << "the desktop has no game network: the trophy is the records'";
    auto records = game.dump("records.json");
    ASSERT_TRUE(records);
    ASSERT_TRUE(findNode(*records, "pop_records"));
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    const int seconds = storedSeconds(*settings, 1) + storedSeconds(*settings, 2) + storedSeconds(*settings, 3);
    ASSERT_GE(seconds, 3) << "a best time is missing";
    EXPECT_EQ(textsOf(*records, "lblStage"), (std::vector<std::string>{"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5"}));
    EXPECT_EQ(textsOf(*records, "lblStars"), (std::vector<std::string>{"3/20", "0/20", "0/20", "0/20", "0/20"}));
    EXPECT_EQ(textsOf(*records, "lblPerfect"), (std::vector<std::string>{"2/20", "0/20", "0/20", "0/20", "0/20"}));
    EXPECT_EQ(textsOf(*records, "lblTime"), (std::vector<std::string>{timeText(seconds), "--:--", "--:--", "--:--", "--:--"}));
    EXPECT_EQ(textOf(*records, "lblStarsTotal"), "3/100");
    EXPECT_EQ(textOf(*records, "lblPerfectTotal"), "2/100");
    EXPECT_EQ(textOf(*records, "lblTimeTotal"), timeText(seconds));
    EXPECT_EQ(textOf(*records, "lblNotCleared"), "97 levels not yet cleared");

    auto closed = game.dump("closed.json");
    ASSERT_TRUE(closed);
    EXPECT_FALSE(findNode(*closed, "pop_records")) << "Escape closes the records";
    EXPECT_TRUE(shown(*closed, "btnPlay"));
    auto prompt = game.dump("prompt.json");
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(findNode(*prompt, "common.pop_input")) << "the text prompt's dialog carries its name";
}

// Where a game network exists, the trophy keeps its leaderboard and the records have a button
// of their own in the row, which stays evenly spread.
TEST(RecordsE2E, WithAGameNetworkTheRecordsHaveAButtonOfTheirOwn) {
    GameRun game("records_ios");
    game.extraArgs = {"--os", "ios"};
    std::ostringstream s;
    s << TO_MENU << game.dumpStep("menu.json") << "press btnGamecenter\n" << POPUP_IN << game.dumpStep("board.json")
      << "press btnRecords\n" << POPUP_IN << game.dumpStep("records.json") << "press btnClose\nwait 500\n"
      << game.dumpStep("closed.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), NO_LEVEL), 0) << game.errors();

    auto menu = game.dump("menu.json");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(shown(*menu, "btnRecords"));
    std::vector<double> xs;
    for (const char* id : {"btnSettings", "btnRecords", "btnGamecenter"}) xs.push_back(findNode(*menu, id)->at("anchor").at("x"));
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 0.01);

    auto board = game.dump("board.json");
    ASSERT_TRUE(board);
    EXPECT_FALSE(findNode(*board, "pop_records")) << "the trophy is the leaderboard's here";
    auto records = game.dump("records.json");
    ASSERT_TRUE(records);
    EXPECT_TRUE(findNode(*records, "pop_records"));
    EXPECT_EQ(textOf(*records, "lblNotCleared"), "100 levels not yet cleared");
    auto closed = game.dump("closed.json");
    ASSERT_TRUE(closed);
    EXPECT_FALSE(findNode(*closed, "pop_records"));
}

// As shipped the desktop has no store page to rate in: no reminder ever. A build that names its
// package in a store asks on the tenth levels; "later" asks again, "no" ends it.
TEST(RecordsE2E, TheRatingReminderOnlyWhereARatingPageExists) {
    GameRun game("reminder");
    const std::string clear10 = std::string(AFTER_START_SIGNAL) + solutionScript(10) + AFTER_CLEAR;
    EXPECT_NE(game.run(clear10 + "alert 1\nquit\n", "1-10"), 0);
    EXPECT_NE(game.errors().find("no alert is shown"), std::string::npos) << game.errors();
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_10"], Json(true)) << "the clear popup of 1-10 did not come up";

    GameRun store("reminder_store");
    store.extraArgs = {"--res", resourcesWithPackageName(store).string(), "--os", "android", "--store", "google"};
    // Android's order of the buttons: later, no, now.
    ASSERT_EQ(store.run(clear10 + store.dumpStep("asked.json") + "alert 1\nquit\n", "1-10"), 0) << store.errors();
    auto asked = store.dump("asked.json");
    ASSERT_TRUE(asked);
    EXPECT_NE(asked->dump().find("Enjoying the game?"), std::string::npos);
    ASSERT_EQ(store.run(std::string(AFTER_START_SIGNAL) + solutionScript(20) + AFTER_CLEAR + "alert 2\nquit\n", "1-20"), 0)
        << "the reminder did not come back after 'later': " << store.errors();
    settings = store.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["isNotRate"], Json(1));
    EXPECT_NE(store.run(std::string(AFTER_START_SIGNAL) + solutionScript(30) + AFTER_CLEAR + "alert 1\nquit\n", "2-10"), 0);
    EXPECT_NE(store.errors().find("no alert is shown"), std::string::npos) << store.errors();
}

// 99 levels were cleared before, 29 of them perfectly; the 100th clear brings the ending over
// the clear popup, with the totals, before any of the popup's ways on; after it, Next leads
// from 5-20 to the first level that is not yet perfect.
TEST(RecordsE2E, TheHundredthClearShowsTheEndingThenNextLeadsToTheFirstLevelNotPerfect) {
    GameRun game("ending");
    Json settings = Json::object();
    for (int id = 1; id < 100; ++id) {
        settings["_" + std::to_string(id)] = true;
        settings[std::to_string(id) + "_rec"] = 20;
        if (id <= 4 || (id >= 10 && id < 35)) settings[std::to_string(id) + "_perfect"] = true;
    }
    prepareSettings(game, settings);

    // Next, pressed while the clear popup is still coming in, brings the ending first.
    std::ostringstream s;
    s << AFTER_START_SIGNAL << solutionScript(100) << "wait 3300\npress btnNext\nwait 900\n" << game.dumpStep("ending.json")
      << "screenshot " << game.file("ending.png").string() << "\nkey escape\nwait 600\n" << game.dumpStep("after.json")
      << "press btnNext\nwait 500\n" << game.dumpStep("next.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "5-20"), 0) << game.errors();

    auto saved = game.settings();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["_100"], Json(true));
    const int last = storedSeconds(*saved, 100);
    ASSERT_GE(last, 0);
    auto ending = game.dump("ending.json");
    ASSERT_TRUE(ending);
    ASSERT_TRUE(findNode(*ending, "pop_ending"));
    EXPECT_TRUE(findNode(*ending, "pop_clear")) << "the ending comes over the clear popup";
    EXPECT_EQ(textOf(*ending, "lblTitle"), "5 - 20") << "Next went on before the ending";
    EXPECT_TRUE(shown(*ending, "lblHeading"));
    EXPECT_EQ(textsOf(*ending, "lblHeading").back(), "All 100 levels cleared!");
    EXPECT_EQ(textOf(*ending, "lblStarsTotal"), "Stars: 100/100");
    EXPECT_EQ(textOf(*ending, "lblPerfectTotal"), "Perfect clears: 30/100");
    EXPECT_EQ(textOf(*ending, "lblTimeTotal"), "Total best time: " + timeText(99 * 20 + last));

    auto after = game.dump("after.json");
    ASSERT_TRUE(after);
    EXPECT_FALSE(findNode(*after, "pop_ending")) << "Escape continues";
    EXPECT_TRUE(shown(*after, "btnNext")) << "back on the clear popup and its ways on";

    auto next = game.dump("next.json");
    ASSERT_TRUE(next);
    EXPECT_EQ(textOf(*next, "lblTitle"), "1 - 5");
    saved = game.settings();
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["last_stage_page"], Json(1));

    // Where the game asks for ratings, the ask of level 20 waits until the ending has gone.
    GameRun store("ending_store");
    prepareSettings(store, settings);
    store.extraArgs = {"--res", resourcesWithPackageName(store).string(), "--os", "android", "--store", "google"};
    std::ostringstream again;
    again << AFTER_START_SIGNAL << solutionScript(100) << AFTER_CLEAR << "wait 600\n" << store.dumpStep("ending.json")
          << "press btnContinue\nwait 600\n" << store.dumpStep("asked.json") << "alert 1\nwait 100\nquit\n";
    ASSERT_EQ(store.run(again.str(), "5-20"), 0) << store.errors();
    ending = store.dump("ending.json");
    auto asked = store.dump("asked.json");
    ASSERT_TRUE(ending && asked);
    EXPECT_TRUE(findNode(*ending, "pop_ending"));
    EXPECT_EQ(ending->dump().find("Enjoying the game?"), std::string::npos) << "the reminder covered the ending";
    EXPECT_NE(asked->dump().find("Enjoying the game?"), std::string::npos);
}

}  // namespace
}  // namespace sluice::game::e2e

// The level play screen and its popups, driven through the real program.

#include "game/e2e/e2e_support.h"

#include <signal.h>

namespace sluice::game::e2e {
namespace {

// A missing node and a node without text both give "", so a comparison with a non-empty string
// fails as an ordinary expectation and no null node is read.
std::string text(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node ? node->value("text", std::string()) : std::string();
}

// One script plays the whole session and writes the dumps as it goes; the checks come only after
// the program has ended. What each dump catches therefore depends on the waits before it, and
// changing one wait shifts every later dump.
TEST(LevelPlayE2E, FirstLevelTutorialStartSignalClearNextAndRestart) {
    GameRun game("first");
    auto level = levelGrid(1);
    ASSERT_TRUE(level);
    // The early touch drags from cell (3, 3) to its right-hand neighbour (4, 3), a move of one
    // cell.
    auto [bx, by] = cellCentre(*level, {}, 3, 3);
    auto [rx, ry] = cellCentre(*level, {}, 4, 3);
    std::ostringstream s;
    s << "wait 300\n" << game.dumpStep("start.json")
      // Sliding the brick aside would clear this level at once: during the start signal it must not move.
      << "touch began " << bx << " " << by << "\nwait 40\ntouch moved " << rx << " " << ry
      << "\nwait 400\ntouch ended " << rx << " " << ry << "\nwait 100\n" << game.dumpStep("during.json")
      << "wait 800\n" << game.dumpStep("after_signal.json")
      << solutionScript(1) << "wait 400\n" << game.dumpStep("sign.json")
      << AFTER_CLEAR << game.dumpStep("clear.json")
      << "press btnNext\nwait 500\n" << game.dumpStep("next.json")
      << AFTER_START_SIGNAL << "press btnPause\nwait 400\n" << game.dumpStep("pause.json")
      << "press btnRestart\nwait 400\n" << game.dumpStep("restart.json") << "quit\n";
    ASSERT_EQ(game.run(s.str()), 0) << game.errors();

    auto start = game.dump("start.json");
    ASSERT_TRUE(start);
    EXPECT_TRUE(shown(*start, "sprTips"));
    EXPECT_TRUE(shown(*start, "spr_go"));
    EXPECT_FALSE(shown(*start, "spr_clear"));
    EXPECT_EQ(text(*start, "lblTitle"), "1 - 1");
    EXPECT_EQ(text(*start, "lblTimer"), "00:00");
    EXPECT_FALSE(shown(*start, "bgTimer"));
    const Json* hand = findNode(*start, "sprHand");
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->value("visible", false));

    auto after = game.dump("after_signal.json");
    ASSERT_TRUE(after);
    // This dump comes 900 ms after the finger lifts, so a clear set off by the early touch would
    // have had time to show.
    EXPECT_FALSE(shown(*after, "spr_clear")) << "a touch during the start signal moved the brick";
    EXPECT_EQ(findNode(*after, "sprStar"), nullptr);

    auto sign = game.dump("sign.json");
    ASSERT_TRUE(sign);
    EXPECT_TRUE(shown(*sign, "spr_clear"));
    EXPECT_FALSE(shown(*sign, "btnPause"));
    // A null node means that the popup is not in the tree at all, which is stricter than being
    // hidden.
    EXPECT_EQ(findNode(*sign, "sprStar"), nullptr) << "the clear popup came before the clear sign ended";

    auto clear = game.dump("clear.json");
    ASSERT_TRUE(clear);
    EXPECT_TRUE(shown(*clear, "sprStar"));
    // A first clear shows a star and a grey one side by side; a repeated clear, in the progress
    // test below, no longer shows the grey one.
    EXPECT_TRUE(shown(*clear, "sprStarGray"));
    EXPECT_TRUE(shown(*clear, "sprNewrecord"));
    EXPECT_FALSE(shown(*clear, "lblBestTime"));
    EXPECT_EQ(text(*clear, "lblLevel"), "1 - 1");
    const std::string yours = text(*clear, "lblYourTime");
    // Matches a time under ten seconds without fixing the digit: 00:03 passes, 00:12 does not.
    EXPECT_NE(yours.find("00:0"), std::string::npos) << yours;

    auto next = game.dump("next.json");
    ASSERT_TRUE(next);
    EXPECT_EQ(text(*next, "lblTitle"), "1 - 2");
    EXPECT_FALSE(shown(*next, "sprHand"));
    EXPECT_FALSE(shown(*next, "sprTips"));
    EXPECT_TRUE(shown(*next, "spr_go"));

    auto pause = game.dump("pause.json");
    ASSERT_TRUE(pause);
    EXPECT_EQ(text(*pause, "lblLevel"), "1 - 2");
    EXPECT_FALSE(shown(*pause, "spr_go"));

    auto restart = game.dump("restart.json");
    ASSERT_TRUE(restart);
    EXPECT_TRUE(shown(*restart, "spr_go")) << "restart plays the start signal again";
    EXPECT_EQ(text(*restart, "lblTitle"), "1 - 2");
    EXPECT_EQ(findNode(*restart, "btnClose"), nullptr) << "the pause popup stayed";

    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_1"], Json(true));
    // Asserted before the read below, because get<int>() throws on a value that is not a number.
    ASSERT_TRUE((*settings)["1_rec"].is_number());
    EXPECT_LE((*settings)["1_rec"].get<int>(), 3);
    // Level 1-2 was opened, paused and restarted but not cleared, so it must leave no entry.
    EXPECT_FALSE(settings->contains("_2"));
}

// The same key both opens and closes the popup, so the second dump checks that its label has left
// the tree and that the pause button is back.
TEST(LevelPlayE2E, EscapePausesAndResumesLikeThePauseAndCloseButtons) {
    GameRun game("escape");
    std::ostringstream s;
    s << AFTER_START_SIGNAL << "key escape\nwait 400\n" << game.dumpStep("paused.json")
      << "key escape\nwait 400\n" << game.dumpStep("resumed.json") << "quit\n";
    ASSERT_EQ(game.run(s.str()), 0) << game.errors();
    auto paused = game.dump("paused.json");
    auto resumed = game.dump("resumed.json");
    ASSERT_TRUE(paused && resumed);
    EXPECT_TRUE(shown(*paused, "lblPaused"));
    EXPECT_EQ(findNode(*resumed, "lblPaused"), nullptr);
    EXPECT_TRUE(shown(*resumed, "btnPause"));
}

// All three runs use one GameRun, so each starts from the settings the one before it left behind.
TEST(LevelPlayE2E, ProgressSurvivesARestartAndAKill) {
    GameRun game("progress");
    const std::string clear1 = std::string(AFTER_START_SIGNAL) + solutionScript(1) + AFTER_CLEAR;
    ASSERT_EQ(game.run(clear1 + "quit\n"), 0) << game.errors();
    ASSERT_EQ(game.run(clear1 + game.dumpStep("again.json") + "quit\n"), 0) << game.errors();
    auto again = game.dump("again.json");
    ASSERT_TRUE(again);
    EXPECT_TRUE(shown(*again, "sprStar"));
    EXPECT_FALSE(shown(*again, "sprStarGray")) << "the first clear was forgotten across a restart";
    EXPECT_TRUE(shown(*again, "lblBestTime"));

    // The last wait is a day of game time, 86400000 ms, which keeps the program from reaching its
    // own quit before the kill.
    auto program = game.start(std::string(AFTER_START_SIGNAL) + solutionScript(2) + AFTER_CLEAR + "wait 86400000\nquit\n", "1-2");
    ASSERT_GT(program.pid(), 0);
    bool saved = false;
    // Polls for at most 600 x 50 ms, about 30 seconds of real time. Both keys must be there before
    // the loop ends, so the kill does not come between the clear mark and the record.
    for (int i = 0; i < 600 && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto s = game.settings();
        saved = s && s->contains("_2") && s->contains("2_rec");
    }
    // The kill comes before the check of saved, since a failed ASSERT leaves the test at once.
    // SIGKILL cannot be caught, so no shutdown code gets to write the settings.
    const auto killed = program.kill();
    ASSERT_TRUE(saved) << "the clear of 1-2 was never saved";
    EXPECT_EQ(killed.signal, SIGKILL) << "the program ended before it was killed";
    auto settings = game.settings();
    ASSERT_TRUE(settings) << "settings.jsn does not decode after the kill";
    // The mark from the earlier runs must outlast the save made in the killed one.
    EXPECT_EQ((*settings)["_1"], Json(true));
    EXPECT_EQ((*settings)["_2"], Json(true));
}

}  // namespace
}  // namespace sluice::game::e2e

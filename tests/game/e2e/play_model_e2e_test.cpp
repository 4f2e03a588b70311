// The attempt at a level through the real program: undo, redo and reset, the drag count and the
// par, perfect clears and their marks, a clock that counts play only, and clears that are saved
// by the game whatever becomes of the clear popup.

#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

// The undo button's centre on a 640-wide content area: 174 from the right edge, 62 wide.
constexpr const char* UNDO_AT = "435 44";

// A missing node and a node without an alpha both give -1.0, which no expected opacity equals, so
// a check on a wrong id fails.
double alphaOf(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    return node ? node->value("alpha", -1.0) : -1.0;
}

TEST(PlayModelE2E, UndoEveryDragThenRedoThemAndTheLastDragStillClears) {
    GameRun game("undo_redo");
    std::ostringstream s;
    s << AFTER_START_SIGNAL << solutionScript(25, {}, 0, 4) << game.dumpStep("played.json");
    // Keys and buttons take turns, so both must work on the same history: drags undone by ctrl+z
    // and by btnUndo have to come back in order through ctrl+y and btnRedo.
    for (int i = 0; i < 4; ++i) s << (i % 2 ? "press btnUndo\n" : "key ctrl+z\n") << "wait 250\n";
    // The backspace key is pressed with no drag left to undo. It must not disturb what can be
    // redone, since the four redos after it still have to bring the count back to 4.
    s << game.dumpStep("undone.json") << "key backspace\nwait 100\n";
    for (int i = 0; i < 4; ++i) s << (i % 2 ? "press btnRedo\n" : "key ctrl+y\n") << "wait 250\n";
    s << game.dumpStep("redone.json") << solutionScript(25, {}, 4) << AFTER_CLEAR << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "2-5"), 0) << game.errors();

    auto played = game.dump("played.json"), undone = game.dump("undone.json"), redone = game.dump("redone.json");
    ASSERT_TRUE(played && undone && redone);
    EXPECT_EQ(textOf(*played, "lblDrags"), "Drags: 4");
    EXPECT_EQ(textOf(*played, "lblPar"), "Best: 5");
    EXPECT_EQ(alphaOf(*played, "btnRedo"), 0.4) << "nothing to redo shows dimmed";
    EXPECT_EQ(textOf(*undone, "lblDrags"), "Drags: 0");
    EXPECT_EQ(alphaOf(*undone, "btnUndo"), 0.4);
    EXPECT_EQ(alphaOf(*undone, "btnRedo"), 1.0);
    EXPECT_EQ(textOf(*redone, "lblDrags"), "Drags: 4");

    // The fifth drag of the solution clears only the board the four redone drags left.
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_25"], Json(true));
    // Undo and redo move the count and do not add to it: four drags, four undos, four redos and
    // the last drag are stored as 5, which equals the par and so makes the clear perfect.
    EXPECT_EQ((*settings)["25_drags"], Json(5));
    EXPECT_EQ((*settings)["25_perfect"], Json(true));
}

TEST(PlayModelE2E, AHeldUndoAndTheRKeyResetInOneStepThatUndoTakesBack) {
    GameRun game("reset");
    std::ostringstream s;
    // The touch is held for 700 ms, which press cannot express, so it needs the button's
    // coordinates: 640 - 174 - 31 = 435. A hold taken for a plain undo would leave two drags
    // instead of none. The first key r meets a board that is already reset and must add no step,
    // or the ctrl+z after it would not bring back the three drags.
    s << AFTER_START_SIGNAL << solutionScript(25, {}, 0, 3) << "touch began " << UNDO_AT << "\nwait 700\n"
      << "touch ended " << UNDO_AT << "\nwait 250\n" << game.dumpStep("held.json") << "key r\nwait 100\n"
      << "key ctrl+z\nwait 250\n" << game.dumpStep("back.json") << "key r\nwait 250\n" << game.dumpStep("again.json")
      << solutionScript(25) << AFTER_CLEAR << "quit\n";
    ASSERT_EQ(game.run(s.str(), "2-5"), 0) << game.errors();
    auto held = game.dump("held.json"), back = game.dump("back.json"), again = game.dump("again.json");
    ASSERT_TRUE(held && back && again);
    EXPECT_EQ(textOf(*held, "lblDrags"), "Drags: 0");
    EXPECT_FALSE(shown(*held, "spr_go")) << "a reset plays no start signal";
    EXPECT_EQ(textOf(*back, "lblDrags"), "Drags: 3");
    EXPECT_EQ(textOf(*again, "lblDrags"), "Drags: 0");
    // After the reset the whole solution clears: the bricks went home.
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    // The three drags made before the resets are not part of the stored count; the five of the
    // full solution are.
    EXPECT_EQ((*settings)["25_drags"], Json(5));
}

TEST(PlayModelE2E, AClearInParIsPerfectAndThePickerMarksIt) {
    GameRun game("perfect");
    std::ostringstream s;
    s << AFTER_START_SIGNAL << solutionScript(2) << AFTER_CLEAR << game.dumpStep("clear.json") << "press btnMenu\nwait 900\n"
      << game.dumpStep("picker.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "1-2"), 0) << game.errors();
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["2_drags"], Json(2));
    EXPECT_EQ((*settings)["2_perfect"], Json(true));

    auto clear = game.dump("clear.json");
    ASSERT_TRUE(clear);
    EXPECT_TRUE(shown(*clear, "sprPerfect"));
    EXPECT_EQ(textOf(*clear, "lblYourDrags"), "2 drags - best possible 2");

    auto picker = game.dump("picker.json");
    ASSERT_TRUE(picker);
    const auto marks = allNodes(*picker, "sprPerfect");
    // The size is checked before the loop so that each index stands for a level: the picker holds
    // a mark for all 20 levels and hides those not earned. Index 1 is level 2, the one just
    // cleared.
    ASSERT_EQ(marks.size(), 20u);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i]->value("visible", false), i == 1) << "level " << i + 1;
    }
    EXPECT_EQ(textOf(*picker, "lblPerfect"), "Perfect: 1/20");
}

TEST(PlayModelE2E, AClearInMoreDragsThanParIsNoPerfect) {
    GameRun game("not_perfect");
    const auto level = levelGrid(3);
    ASSERT_TRUE(level);
    const SolveResult solved = solveLevel(*level);
    // With a solution of one drag the first drag would already clear the level, and there would be
    // no board left to take it back on.
    ASSERT_GE(solved.drags, 2);
    // The first drag of the solution and back, then the whole solution: two drags too many.
    std::ostringstream s;
    s << AFTER_START_SIGNAL << dragScript(*level, solved.solution[0]) << dragScript(*level, reversedDrag(solved.solution[0]))
      << solutionScript(3) << AFTER_CLEAR << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "1-3"), 0) << game.errors();
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_3"], Json(true));
    EXPECT_EQ((*settings)["3_drags"], Json(solved.drags + 2));
    // A clear that is not perfect writes no key at all, not a false. The test uses contains
    // because operator[] would add the missing key.
    EXPECT_FALSE(settings->contains("3_perfect"));
    auto clear = game.dump("clear.json");
    ASSERT_TRUE(clear);
    EXPECT_FALSE(shown(*clear, "sprPerfect"));
    EXPECT_EQ(textOf(*clear, "lblYourDrags"),
              std::to_string(solved.drags + 2) + " drags - best possible " + std::to_string(solved.drags));
}

TEST(PlayModelE2E, SeventyFiveSecondsOfPlayAreStoredAsSeventyFive) {
    GameRun game("seventy_five");
    // The start signal ends at 1367 ms (a frame after 1350); the drop of 1-1's one drag comes
    // 440 ms after the wait, so the level is cleared after 75.5 s of play.
    std::ostringstream s;
    // The 5000 ms wait after the clear is there to catch a clock that keeps running: it would show
    // at least 01:20 in the last dump.
    s << AFTER_START_SIGNAL << "wait 30000\n" << game.dumpStep("half.json") << "wait 45030\n" << solutionScript(1)
      << AFTER_CLEAR << "wait 5000\n" << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str()), 0) << game.errors();
    auto half = game.dump("half.json"), clear = game.dump("clear.json");
    ASSERT_TRUE(half && clear);
    EXPECT_EQ(textOf(*half, "lblTimer"), "00:30");
    EXPECT_EQ(textOf(*clear, "lblTimer"), "01:15") << "the clear sign and the popup are no play";
    EXPECT_NE(textOf(*clear, "lblYourTime").find("01:15"), std::string::npos) << textOf(*clear, "lblYourTime");
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["1_rec"], Json(75));
}

TEST(PlayModelE2E, TimeInThePausePopupOrSuspendedIsNotCounted) {
    GameRun game("pause_clock");
    std::ostringstream s;
    // The play itself adds up to 5000 ms, at most 400 ms around the closing popup, 100 ms after
    // the resume and about 440 ms for the drag, which stays below six seconds. Counting the pause
    // would store at least 35, counting the suspension at least 25.
    s << AFTER_START_SIGNAL << "wait 5000\npress btnPause\nwait 30000\n" << game.dumpStep("paused.json")
      << "press btnClose\nwait 400\nsuspend\nwait 20000\nresume\nwait 100\n" << solutionScript(1) << AFTER_CLEAR << "quit\n";
    ASSERT_EQ(game.run(s.str()), 0) << game.errors();
    auto paused = game.dump("paused.json");
    ASSERT_TRUE(paused);
    EXPECT_EQ(textOf(*paused, "lblTimer"), "00:05");
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["1_rec"], Json(5));
}

TEST(PlayModelE2E, AClearIsSavedWhenTheClearPopupCannotBeBuilt) {
    GameRun game("no_clear_layout");
    // The layout is removed from a copy in the run's own folder, so the resources that other tests
    // use stay whole.
    const fs::path res = game.file("resources-copy");
    fs::copy(SLUICE_BUILD_RES, res, fs::copy_options::recursive);
    // The removal returns false when there was no such file, so a renamed layout fails here
    // instead of letting the test pass with the popup intact.
    ASSERT_TRUE(fs::remove(res / "scn_clear.tui"));
    game.extraArgs = {"--res", res.string()};
    ASSERT_EQ(game.run(std::string(AFTER_START_SIGNAL) + solutionScript(1) + AFTER_CLEAR + "quit\n"), 0) << game.errors();
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_1"], Json(true));
    // The exact time is of no interest here, so the type is enough; a missing key reads as null
    // and fails.
    EXPECT_TRUE((*settings)["1_rec"].is_number());
    EXPECT_EQ((*settings)["1_drags"], Json(1));
    EXPECT_EQ((*settings)["1_perfect"], Json(true));
}

}  // namespace
}  // namespace sluice::game::e2e

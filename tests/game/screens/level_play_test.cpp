// The level play screen over its play model: the bar's drag count and par, undo, redo and reset
// from the buttons, a long press and the keyboard, the play clock, and the clear it records.

#include "game/progress/mgr_game.h"
#include "game/screens/level_play_env.h"
#include "platform/app/platform.h"
#include "platform/widgets/push_button.h"

namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

// Plays a solver's solution through touches and keys, then compares the board, the bar's texts and
// the attempt with grids saved on the way. SetUp opens the level with its start signal still to
// run, so a test has to let that pass before a drag takes effect. Time passes as the tests advance
// the runtime, so expected seconds are sums of those steps. The solution is worked out once from
// the start position, so its drags fit the board in that order, and a test that undoes or resets
// must know which drag comes next.
class LevelPlay : public LevelPlayEnv {
protected:
    // Level 2-5: five bricks, par 5.
    void SetUp() override {
        open(2, 5);
        solved = solveLevel(game->ge->grid());
        // The tests index the solution and expect 5 in texts and settings, so another count ends
        // the test here, before its body runs.
        ASSERT_EQ(solved.drags, 5);
    }
    // An enabled button that is still dimmed counts as unusable, and so does an element that is no
    // push button.
    bool usable(const char* id) const {
        auto* button = dynamic_cast<platform::PushButton*>(&element(id));
        return button && button->enabled() && button->alpha == 1.0;
    }
    void pressButton(const char* id) {
        rt->touches().pressCentre(element(id));
        rt->advance(200);
    }

    SolveResult solved;
};

TEST_F(LevelPlay, UndoAndRedoWalkTheDragsFromTheButtonsAndTheKeys) {
    EXPECT_EQ(text("lblDrags"), "Drags: 0");
    EXPECT_EQ(text("lblPar"), "Best: 5");
    const Grid start = game->ge->grid();
    // With two waypoints this drag takes 500 ms, well inside the 1350 ms signal, so the board has
    // to ignore it.
    play(solved.solution[0]);
    EXPECT_EQ(game->ge->grid(), start) << "the board took a drag during the start signal";
    EXPECT_FALSE(usable("btnUndo"));
    EXPECT_FALSE(usable("btnRedo"));

    afterStartSignal();
    play(solved.solution[0]);
    const Grid one = game->ge->grid();
    play(solved.solution[1]);
    const Grid two = game->ge->grid();
    EXPECT_EQ(text("lblDrags"), "Drags: 2");
    EXPECT_TRUE(usable("btnUndo"));
    EXPECT_FALSE(usable("btnRedo"));

    pressButton("btnUndo");
    EXPECT_EQ(game->ge->grid(), one);
    EXPECT_EQ(text("lblDrags"), "Drags: 1");
    EXPECT_TRUE(usable("btnRedo"));
    EXPECT_TRUE(key("backspace"));
    rt->advance(200);
    EXPECT_EQ(game->ge->grid(), start);
    EXPECT_FALSE(usable("btnUndo")) << "nothing left to undo";
    // Only the board is checked here: with no drags left, the key must leave the start position
    // alone.
    key("ctrl+z");
    EXPECT_EQ(game->ge->grid(), start);

    pressButton("btnRedo");
    EXPECT_EQ(game->ge->grid(), one);
    key("ctrl+shift+z");
    rt->advance(200);
    EXPECT_EQ(game->ge->grid(), two);
    EXPECT_EQ(text("lblDrags"), "Drags: 2");
    EXPECT_FALSE(usable("btnRedo"));

    // A new drag after an undo drops what redo could bring back.
    key("ctrl+z");
    rt->advance(200);
    // This is the drag just undone, so the board equals two again and must still do so after the
    // redo key.
    play(solved.solution[1]);
    key("ctrl+y");
    EXPECT_EQ(game->ge->grid(), two);
    EXPECT_FALSE(usable("btnRedo"));

    // While a brick is held nothing is undone, and the buttons show it.
    touch(TouchPhase::Began, cell(solved.solution[2].from));
    EXPECT_FALSE(usable("btnUndo"));
    key("ctrl+z");
    // An undo that went through would have left something to redo, so this shows that the key was
    // refused.
    EXPECT_FALSE(game->attempt().canRedo());
    touch(TouchPhase::Ended, cell(solved.solution[2].from));
    EXPECT_TRUE(usable("btnUndo"));
}

TEST_F(LevelPlay, ALongPressOrRResetsInOneStepThatUndoTakesBackAndTheClockGoesOn) {
    afterStartSignal();
    play(solved.solution[0]);
    play(solved.solution[1]);
    const Grid played = game->ge->grid();
    // Together with the drags this puts the clock past one second, so a reset that restarted it
    // would show a smaller value below.
    rt->advance(1500);
    const long long before = game->playSeconds();

    // A short press undoes one drag; a press held 600 ms resets.
    touch(TouchPhase::Began, platform::Vec2{element("btnUndo").contentBounds().xMin + 30, element("btnUndo").contentBounds().yMin + 30});
    // The hold is checked on both sides of its limit: 500 ms is too short, 650 ms is enough, and
    // the finger is still down when the reset comes.
    rt->advance(500);
    EXPECT_EQ(game->attempt().drags(), 2) << "not yet";
    rt->advance(150);
    EXPECT_EQ(game->attempt().drags(), 0);
    touch(TouchPhase::Ended, platform::Vec2{element("btnUndo").contentBounds().xMin + 30, element("btnUndo").contentBounds().yMin + 30});
    rt->advance(200);
    EXPECT_EQ(game->ge->grid(), game->attempt().start()) << "the release after the reset undid something too";
    EXPECT_EQ(text("lblDrags"), "Drags: 0");
    EXPECT_FALSE(game->ge->disabled) << "no start signal";
    EXPECT_GE(game->playSeconds(), before) << "the clock goes on";

    // The reset is one step in the history, so a single undo brings back both drags.
    pressButton("btnUndo");
    EXPECT_EQ(game->ge->grid(), played);
    EXPECT_EQ(text("lblDrags"), "Drags: 2");

    EXPECT_TRUE(key("r"));
    rt->advance(200);
    EXPECT_EQ(game->ge->grid(), game->attempt().start());
    // The board would look the same after an empty reset, so the step count is what shows that
    // none was added.
    const std::size_t steps = game->attempt().steps();
    key("r");
    EXPECT_EQ(game->attempt().steps(), steps) << "a second R has nothing to reset";
}

TEST_F(LevelPlay, TheClockCountsOnlyPlayAndTheClearIsRecordedFromTheAttempt) {
    EXPECT_EQ(text("lblTimer"), "00:00");
    rt->advance(1000);
    EXPECT_EQ(game->playSeconds(), 0) << "the start signal is not play";
    // 6400 ms have run in all; less the 1350 ms signal that leaves 5050 ms of play, shown as
    // 00:05.
    rt->advance(5400);
    EXPECT_EQ(text("lblTimer"), "00:05");

    pressButton("btnPause");
    rt->advance(30'000);
    EXPECT_EQ(text("lblTimer"), "00:05") << "the pause popup stops the clock";
    rt->touches().pressCentre(*tui_all(mgr_popup.loaded(POP_PAUSE)->view(), "btnClose"));
    rt->advance(400);
    systemEvent(platform::SystemEvent::Suspend);
    rt->advance(10'000);
    systemEvent(platform::SystemEvent::Resume);
    EXPECT_EQ(game->playSeconds(), 5) << "a suspended game does not count";

    rt->advance(54'000);
    EXPECT_EQ(text("lblTimer"), "00:59");
    rt->advance(1000);
    EXPECT_EQ(text("lblTimer"), "01:00");
    // No drag has been made yet, so the whole solution still fits. At 500 ms for a drag with two
    // waypoints, five add about 2.5 s to the minute already played.
    for (const Drag& d : solved.solution) play(d);
    const long long played = game->playSeconds();
    EXPECT_GE(played, 62);
    EXPECT_LE(played, 64);
    rt->advance(5000);  // the clear sign and the popup: no longer play
    EXPECT_EQ(game->playSeconds(), played);

    // The keys join stage 2 and level 5 into 25. Five drags match the par and no hint was used,
    // which makes the clear perfect.
    const Json& s = mgr_settings.settings();
    EXPECT_EQ(s["_25"], Json(true));
    EXPECT_EQ(s["25_rec"], Json(played));
    EXPECT_EQ(s["25_drags"], Json(5));
    EXPECT_EQ(s["25_perfect"], Json(true));
    DlgScene* clear = mgr_popup.loaded(POP_CLEAR);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(tui_getText(*tui_all(clear->view(), "lblYourDrags")), "5 drags - best possible 5");
    EXPECT_TRUE(tui_all(clear->view(), "sprPerfect")->isVisible);
    EXPECT_FALSE(tui_all(clear->view(), "lblNewBest")->isVisible) << "nothing stored to beat";
    EXPECT_FALSE(usable("btnUndo"));
    EXPECT_FALSE(key("ctrl+z")) << "the popup in front takes the keys";
}

}  // namespace
}  // namespace sluice::game::testing

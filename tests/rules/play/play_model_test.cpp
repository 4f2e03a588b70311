/*
 * Drives PlayModel through drags, undo, redo, reset and finish on a small board, and PlayClock
 * through times passed in by hand, so no test waits. The model keeps its steps in one line: undo
 * and redo walk along it, a reset is a step on it, and a new drag cuts off whatever was undone.
 * Successful steps return the brick moves they made, and these are compared along with the board.
 * Once finish is called the line is closed, and perfect() can weigh the drags against par.
 */
#include <gtest/gtest.h>

#include "rules/board/clear.h"
#include "rules/board/grid_text.h"
#include "rules/levels/level_file.h"
#include "rules/levels/solver.h"
#include "rules/play/play_model.h"

namespace sluice::game {
namespace {

using testing::gridFromRows;

// Brick 1 (one cell) can go right along the top row; brick 2 (two cells, upright) down the
// right-hand column.
Grid twoBricks() {
    // Brick 1 stands at (2,2) and brick 2 at (6,2) and (6,3). Brick 1 can also go down column 2,
    // which the tests use as a second, different drag.
    return gridFromRows({
        "###D###",
        "#1...2#",
        "#.###2#",
        "#.....#",
        "###D###",
    });
}

TEST(PlayModel, DragsUndoAndRedoWalkTheLineAndANewDragDropsWhatWasUndone) {
    const Grid start = twoBricks();
    PlayModel m(start, 3);
    EXPECT_EQ(m.drags(), 0);
    EXPECT_FALSE(m.canUndo());
    EXPECT_FALSE(m.canRedo());

    const auto first = m.drag(1, {2, 0});
    ASSERT_TRUE(first);
    // A move lists the brick's cells before and after; the offset (2,0) takes (2,2) to (4,2).
    EXPECT_EQ(*first, (BrickMove{1, {{2, 2}}, {{4, 2}}}));
    const Grid afterFirst = m.current();
    EXPECT_EQ(afterFirst.get(2, 2), 1000);
    EXPECT_EQ(afterFirst.get(4, 2), 1);

    ASSERT_TRUE(m.drag(2, {0, 1}));
    // Moving down by one frees (6,2) and fills (6,4), while (6,3) belongs to the brick before and
    // after.
    EXPECT_EQ(m.current().get(6, 2), 1000);
    EXPECT_EQ(m.current().get(6, 4), 2);
    const Grid afterSecond = m.current();
    EXPECT_EQ(m.drags(), 2);

    auto back = m.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, PlayStep::Kind::Drag);
    ASSERT_EQ(back->moves.size(), 1u);
    // Undo returns the move turned round, from where the brick stands to where it goes back to.
    EXPECT_EQ(back->moves[0], (BrickMove{2, {{6, 3}, {6, 4}}, {{6, 2}, {6, 3}}}));
    EXPECT_EQ(m.current(), afterFirst);
    EXPECT_EQ(m.drags(), 1);
    ASSERT_TRUE(m.undo());
    EXPECT_EQ(m.current(), start);
    EXPECT_EQ(m.drags(), 0);
    EXPECT_FALSE(m.undo()) << "undo goes back to the start at most";

    auto again = m.redo();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->moves[0], *first);
    ASSERT_TRUE(m.redo());
    EXPECT_EQ(m.current(), afterSecond);
    EXPECT_EQ(m.drags(), 2);
    EXPECT_FALSE(m.redo());

    m.undo();
    m.undo();
    // Both drags are undone at this point, so this one starts a new line and leaves a single step
    // in it.
    ASSERT_TRUE(m.drag(1, {0, 1}));
    EXPECT_FALSE(m.canRedo()) << "a new drag drops the steps that were undone";
    EXPECT_EQ(m.steps(), 1u);
    EXPECT_EQ(m.drags(), 1);
}

TEST(PlayModel, OnlyARealMoveOfAWholeBrickOntoOpenPathIsADrag) {
    struct Case {
        const char* what;
        int code;
        GridPos offset;
    };
    // Brick 1 starts at (2,2), so (4,0) puts it on brick 2 at (6,2) and (-2,0) at x = 0, off the
    // board. In the last case (5,2) is open but (5,3) is wall, and one blocked cell refuses the
    // whole brick.
    const Case refused[] = {
        {"dropped back on its start", 1, {0, 0}},
        {"into a wall", 1, {0, -1}},
        {"onto another brick", 1, {4, 0}},
        {"out of the used area", 1, {-2, 0}},
        {"a brick that is not there", 7, {1, 0}},
        {"a door is no brick", 100, {1, 0}},
        {"one cell of the brick would land on a wall", 2, {-1, 0}},
    };
    for (const Case& c : refused) {
        // A fresh model for each case keeps a drag wrongly accepted in one from changing the next.
        PlayModel m(twoBricks());
        EXPECT_FALSE(m.drag(c.code, c.offset)) << c.what;
        EXPECT_EQ(m.drags(), 0) << c.what;
        EXPECT_EQ(m.current(), twoBricks()) << c.what;
    }
    PlayModel m(twoBricks());
    EXPECT_TRUE(m.drag(2, {0, 1})) << "a brick may land partly on its own cells";
    EXPECT_EQ(m.current().cellsOf(2), (std::vector<GridPos>{{6, 3}, {6, 4}}));
}

TEST(PlayModel, ResetIsOneStepHomeThatUndoTakesBack) {
    PlayModel m(twoBricks());
    EXPECT_FALSE(m.reset()) << "nothing to reset at the start";
    m.drag(1, {3, 0});
    m.drag(2, {0, 1});
    // Brick 1 has gone to (5,2) and back to (4,2), so it was dragged twice but will need one move
    // home.
    m.drag(1, {-1, 0});
    const Grid played = m.current();

    const auto home = m.reset();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->kind, PlayStep::Kind::Reset);
    // One move for each displaced brick, straight from its present cells to its start cells,
    // whatever drags lay between.
    EXPECT_EQ(home->moves, (std::vector<BrickMove>{{1, {{4, 2}}, {{2, 2}}}, {2, {{6, 3}, {6, 4}}, {{6, 2}, {6, 3}}}}));
    EXPECT_EQ(m.current(), twoBricks());
    EXPECT_EQ(m.drags(), 0);
    EXPECT_FALSE(m.canReset());
    EXPECT_TRUE(m.canUndo());

    const auto back = m.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, PlayStep::Kind::Reset);
    EXPECT_EQ(back->moves.size(), 2u);
    EXPECT_EQ(m.current(), played);
    // The drag count goes with the position in the line: 0 after the reset, 3 again once it is
    // undone.
    EXPECT_EQ(m.drags(), 3);
    EXPECT_TRUE(m.redo());
    EXPECT_EQ(m.drags(), 0);

    // A brick taken away and brought back: the board is at its start, but two drags count.
    PlayModel there(twoBricks());
    there.drag(1, {1, 0});
    there.drag(1, {-1, 0});
    // There is nothing to move, yet the step is taken because the count of two has to return to
    // zero.
    const auto noMove = there.reset();
    ASSERT_TRUE(noMove);
    EXPECT_TRUE(noMove->moves.empty());
    EXPECT_EQ(there.drags(), 0);
}

TEST(PlayModel, AFinishedAttemptTakesNoStepAndIsPerfectOnlyInParWithoutAHint) {
    const auto finishedAfter = [](int drags, std::optional<int> par, bool hint) {
        PlayModel m(twoBricks(), par);
        // Brick 1 goes back and forth between (2,2) and (3,2), so any number of drags are real
        // moves and get counted.
        for (int i = 0; i < drags; ++i) m.drag(1, {i % 2 == 0 ? 1 : -1, 0});
        if (hint) m.noteHint();
        m.finish(0);
        return m;
    };
    EXPECT_TRUE(finishedAfter(2, 2, false).perfect());
    EXPECT_FALSE(finishedAfter(3, 2, false).perfect());
    EXPECT_FALSE(finishedAfter(2, 2, true).perfect());
    EXPECT_FALSE(finishedAfter(2, std::nullopt, false).perfect()) << "no par, no perfect";

    PlayModel m(twoBricks(), 2);
    m.drag(1, {1, 0});
    m.drag(1, {1, 0});
    EXPECT_FALSE(m.perfect()) << "not before the clear";
    // This leaves a step that could be redone, so the refusals below come from finish and not from
    // an empty line.
    m.undo();
    m.finish(0);
    EXPECT_FALSE(m.canUndo());
    EXPECT_FALSE(m.canRedo());
    EXPECT_FALSE(m.canReset());
    EXPECT_FALSE(m.undo());
    // The same drag is accepted on an unfinished board in the tests above.
    EXPECT_FALSE(m.drag(2, {0, 1}));
    EXPECT_EQ(m.drags(), 1);
}

TEST(PlayModel, TheSolversSolutionOfAShippedLevelPlayedThroughTheModelClearsInPar) {
    const auto level = readLevelFile(std::string(SLUICE_BUILD_RES) + "/dat/levels/37.jsn");
    ASSERT_TRUE(level);
    const SolveResult solved = solveLevel(*level);
    ASSERT_EQ(solved.status, LevelStatus::Solved);
    // With the solver's own count as par, one drag more than the solution would lose the perfect
    // result.
    PlayModel m(*level, solved.drags);
    for (const Drag& d : solved.solution) {
        EXPECT_FALSE(checkClear(m.current()).cleared);
        // The model gets just the offset from start to end; the corners in the waypoints are not
        // passed on.
        ASSERT_TRUE(m.drag(d.code, {d.to.x - d.from.x, d.to.y - d.from.y})) << dragText(d);
    }
    EXPECT_TRUE(checkClear(m.current()).cleared);
    EXPECT_EQ(m.drags(), solved.drags);
    m.finish(0);
    EXPECT_TRUE(m.perfect());
}

TEST(PlayClock, CountsOnlyWhileRunningAndTellsWhenTheNextSecondFalls) {
    PlayClock c;
    EXPECT_EQ(c.elapsedMs(5000), 0);
    // A stopped clock has no next second to wait for, so the result is empty.
    EXPECT_FALSE(c.msToNextSecond(5000));
    c.setRunning(true, 1000);
    c.setRunning(true, 1500);  // already running: the start stays
    EXPECT_EQ(c.elapsedMs(3400), 2400);
    EXPECT_EQ(c.wholeSeconds(3400), 2);
    // 2400 ms have run, and the third second is full 600 ms later.
    EXPECT_EQ(c.msToNextSecond(3400), 600);
    c.setRunning(false, 4000);
    EXPECT_EQ(c.elapsedMs(34000), 3000) << "a stopped clock does not count";
    c.setRunning(true, 34000);
    // The 3000 ms from the first run are kept and 72000 ms are added, which makes 75 seconds.
    EXPECT_EQ(c.wholeSeconds(106000), 75);
    EXPECT_EQ(c.elapsedMs(33000), 3000) << "a time before the start counts as the start";

    PlayModel m(twoBricks());
    m.clock().setRunning(true, 0);
    m.finish(12'345);
    // finish stops the clock at the time it is given, so a reading at 99000 still shows 12 whole
    // seconds.
    EXPECT_FALSE(m.clock().running());
    EXPECT_EQ(m.clock().wholeSeconds(99'000), 12);
}

}  // namespace
}  // namespace sluice::game

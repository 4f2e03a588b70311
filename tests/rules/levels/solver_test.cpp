/*
 * Solves small boards drawn as text and a few level files, then checks the status, the drag count
 * and the drags themselves. In the drawn boards the first string is row y = 1 and its first
 * character is x = 1. Solutions and hint sequences also go through replayFailure, which slides the
 * bricks under the board's own movement rules, so the solver's idea of a legal slide is not its
 * own proof. The hint test steps its boards forward with afterDrag.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/board/grid_text.h"
#include "rules/levels/generator.h"
#include "rules/levels/level_file.h"
#include "rules/levels/solution_replay.h"
#include "rules/levels/solver.h"

namespace sluice::game {
namespace {

using testing::gridFromRows;
using Path = std::vector<GridPos>;

TEST(Solver, TheTutorialClearsWithOneDragToTheRight) {
    const Grid level = tutorialLevel();
    const SolveResult r = solveLevel(level);
    ASSERT_EQ(r.status, LevelStatus::Solved);
    EXPECT_EQ(r.drags, 1);
    ASSERT_EQ(r.solution.size(), 1u);
    EXPECT_EQ(r.solution[0].code, 1);
    // The waypoints include the start cell, so a single slide gives two of them, the fewest
    // replayFailure accepts.
    EXPECT_EQ(r.solution[0].waypoints, (Path{{3, 3}, {4, 3}}));
    EXPECT_EQ(dragText(r.solution[0]), "1: (3,3) -> (4,3)");
    EXPECT_EQ(testing::replayFailure(level, r.solution), "");
}

TEST(Solver, OneDragMayTurnCorners) {
    // Every place the brick reaches lies on the water's only way but the dead end at (6,3):
    // right, up and right again in one drag.
    const Grid level = gridFromRows({
        "#D#####",
        "#.#####",
        "#.....#",
        "####.##",
        "#1...##",
        "#.#####",
        "#D#####",
    });
    const SolveResult r = solveLevel(level);
    ASSERT_EQ(r.status, LevelStatus::Solved);
    EXPECT_EQ(r.drags, 1);
    // Three slides: 3 cells right, 2 up, 1 right. At 80 pixels a cell the replay needs 240, 160
    // and 80 pixels of room in turn.
    EXPECT_EQ(r.solution.at(0).waypoints, (Path{{2, 5}, {5, 5}, {5, 3}, {6, 3}}));
    EXPECT_EQ(dragText(r.solution[0]), "1: (2,5) -> (5,5) -> (5,3) -> (6,3)");
    EXPECT_EQ(testing::replayFailure(level, r.solution), "");
}

TEST(Solver, FindsTheFewestDrags) {
    const Grid level = gridFromRows({"##D##", "#.1.#", "#.2.#", "##D##"});
    const SolveResult r = solveLevel(level);
    ASSERT_EQ(r.status, LevelStatus::Solved);
    // Both bricks stand in column 3 between the doors at (3,1) and (3,4), so moving one still
    // leaves the other in the water's way.
    EXPECT_EQ(r.drags, 2);
    EXPECT_EQ(testing::replayFailure(level, r.solution), "");
}

TEST(Solver, NoBrickEntersARunOfPathThatReachesTheEdge) {
    // The open cells (3,2) and (4,2) run to the last column with no wall behind them, so the brick
    // cannot enter. The next board adds a wall at x = 5 and one drag is enough.
    EXPECT_EQ(solveLevel(gridFromRows({"#D##", "#1..", "#D##"})).status, LevelStatus::Unsolvable);
    EXPECT_EQ(solveLevel(gridFromRows({"#D###", "#1..#", "#D###"})).drags, 1);
}

TEST(Solver, TellsWhyALevelIsDefective) {
    EXPECT_EQ(solveLevel(gridFromRows({"###", "#1#", "#D#"})).status, LevelStatus::NoTopDoor);
    EXPECT_EQ(solveLevel(gridFromRows({"#D#", "#1#", "###"})).status, LevelStatus::NoBottomDoor);
    // Column 2 is open from door to door beside the brick, so there is nothing left to solve.
    EXPECT_EQ(solveLevel(gridFromRows({"#D##", "#.1#", "#D##"})).status, LevelStatus::JoinedAtStart);
    const SolveResult stuck = solveLevel(gridFromRows({"#D#", "#1#", "#D#"}));
    EXPECT_EQ(stuck.status, LevelStatus::Unsolvable);
    // The start position counts as a state, so a board on which nothing can move gives 1, not 0.
    EXPECT_EQ(stuck.states, 1u);
    EXPECT_EQ(stuck.drags, -1);

    SolveOptions tight;
    tight.maxStates = 3;
    const SolveResult capped = solveLevel(gridFromRows({"##D##", "#.1.#", "#.2.#", "##D##"}), tight);
    // Running out of states proves nothing about the board, so the answer must differ from
    // Unsolvable.
    EXPECT_EQ(capped.status, LevelStatus::Unknown);
    EXPECT_LE(capped.states, 3u);
    // A raised stop flag ends the search at once, whatever the board.
    const std::atomic<bool> stop{true};
    SolveOptions stopped;
    // The options hold a pointer to the flag, so the flag has to outlive the search.
    stopped.stop = &stop;
    const SolveResult abandoned = solveLevel(gridFromRows({"##D##", "#.1.#", "#.2.#", "##D##"}), stopped);
    EXPECT_EQ(abandoned.status, LevelStatus::Unknown);
    EXPECT_TRUE(abandoned.solution.empty());
    const std::atomic<bool> go{false};
    stopped.stop = &go;
    EXPECT_EQ(solveLevel(gridFromRows({"##D##", "#.1.#", "#.2.#", "##D##"}), stopped).drags, 2);
    // Unknown counts as defective too: a level the search could not decide is not accepted.
    for (const LevelStatus s : {LevelStatus::NoTopDoor, LevelStatus::NoBottomDoor, LevelStatus::JoinedAtStart,
                                LevelStatus::Unsolvable, LevelStatus::Unknown})
        EXPECT_TRUE(isDefective(s)) << statusName(s);
    EXPECT_FALSE(isDefective(LevelStatus::Solved));
}

TEST(Solver, SolutionsNameTheRealBricksWhenSomeLookAlike) {
    // Three one-cell bricks: the search treats them as one kind, the solution must not.
    const Grid level = gridFromRows({
        "###D###",
        "#..1..#",
        "#.#2#.#",
        "#..3..#",
        "###D###",
    });
    const SolveResult r = solveLevel(level);
    ASSERT_EQ(r.status, LevelStatus::Solved);
    EXPECT_EQ(r.drags, 2);  // the middle brick can stay: the water goes round it
    // The replay finds a brick by its code and wants its first cell at the drag's start, so naming
    // a look-alike would fail here.
    EXPECT_EQ(testing::replayFailure(level, r.solution), "");
}

// The board after drag, its brick moved whole from its from to its to position.
Grid afterDrag(Grid g, const Drag& drag) {
    const std::vector<GridPos> cells = g.cellsOf(drag.code);
    // All old cells are emptied before any new one is written, since a brick of several cells may
    // land partly on itself.
    for (const GridPos& c : cells) g.set(c.x, c.y, RulesConstant::MAP_ITEM_PATH);
    for (const GridPos& c : cells) g.set(c.x + drag.to.x - drag.from.x, c.y + drag.to.y - drag.from.y, drag.code);
    return g;
}

TEST(Solver, HintsFromAnyPositionLeadToAClearInTheFewestDrags) {
    // Shipped levels played by following the next-drag hint from each board met on the way.
    for (const int id : {31, 62}) {
        const auto level = readLevelFile(std::string(SLUICE_BUILD_RES) + "/dat/levels/" + std::to_string(id) + ".jsn");
        ASSERT_TRUE(level);
        const int fewest = solveLevel(*level).drags;
        // More than two drags guarantees boards in the middle of the solution, not just the start
        // and the last step.
        ASSERT_GT(fewest, 2) << "level " << id;
        Grid board = *level;
        std::vector<Drag> hints;
        for (int left = fewest; left > 0; --left) {
            // Each board is solved afresh, so a hint that wastes a drag shows up as a count that
            // did not fall by one.
            EXPECT_EQ(solveLevel(board).drags, left) << "level " << id;
            const auto hint = nextOptimalDrag(board);
            ASSERT_TRUE(hint) << "level " << id << " with " << left << " drags to go";
            hints.push_back(*hint);
            board = afterDrag(board, *hint);
        }
        // A cleared board looks to the solver like a level whose doors are joined before any drag.
        EXPECT_EQ(solveLevel(board).status, LevelStatus::JoinedAtStart);
        EXPECT_FALSE(nextOptimalDrag(board));
        // afterDrag moves bricks without checking the way between, so the slides of the hints are
        // tested here.
        EXPECT_EQ(testing::replayFailure(*level, hints), "") << "level " << id;
    }
    EXPECT_FALSE(nextOptimalDrag(gridFromRows({"#D#", "#1#", "#D#"})));
}

}  // namespace
}  // namespace sluice::game

/*
 * Runs the generator on small recipes with fixed seeds and judges the boards with other parts of
 * the level code: the solver, a replay of its solution, the border check and the brick mobility
 * search. The seed makes a run repeatable, so a change in the generator's random choices can shift
 * what these recipes find. The later tests leave generation aside and check brick kind names, the
 * tutorial board and the identity that treats mirrored levels as one.
 */
#include <gtest/gtest.h>

#include "rules/board/grid_text.h"
#include "rules/levels/brick_mobility.h"
#include "rules/levels/generator.h"
#include "rules/levels/level_checks.h"
#include "rules/levels/level_identity.h"
#include "rules/levels/solution_replay.h"
#include "rules/levels/solver.h"

namespace sluice::game {
namespace {

using testing::borderFault;

// The counts 2 + 2 + 1 give five bricks, which is why boards made from this recipe are expected to
// hold the codes 1 to 5.
LevelRecipe smallRecipe() {
    LevelRecipe r;
    r.width = 6;
    r.height = 6;
    r.bricks = {{"1", 2}, {"I2", 2}, {"L3", 1}};
    r.spare = 0;
    r.targetDrags = 5;
    r.minDrags = 4;
    r.maxDrags = 6;
    r.seed = 11;
    r.layouts = 30;
    r.maxBoards = 5000;
    return r;
}

TEST(Generator, MakesClosedBoardsThatNeedTheDragsAskedFor) {
    const LevelRecipe recipe = smallRecipe();
    const auto found = generateCandidates(recipe, 3);
    ASSERT_FALSE(found.empty());
    for (const LevelCandidate& c : found) {
        EXPECT_EQ(c.level.width(), 6);
        EXPECT_EQ(c.level.height(), 6);
        EXPECT_EQ(borderFault(c.level), "");
        EXPECT_EQ(c.level.brickCodes(), (std::vector<int>{1, 2, 3, 4, 5}));
        // Solving again checks the drag count stored in the candidate instead of taking it as
        // given.
        const SolveResult solved = solveLevel(c.level);
        ASSERT_EQ(solved.status, LevelStatus::Solved);
        EXPECT_EQ(solved.drags, c.drags);
        EXPECT_GE(c.drags, recipe.minDrags);
        EXPECT_LE(c.drags, recipe.maxDrags);
        EXPECT_EQ(testing::replayFailure(c.level, solved.solution), "");
    }
    // Counts of 4 and 6 are within the limits too, yet the first candidate has to hit the target
    // of 5 exactly.
    EXPECT_EQ(found.front().drags, recipe.targetDrags);
}

TEST(Generator, TheSameSeedGivesTheSameLevels) {
    LevelRecipe recipe = smallRecipe();
    recipe.layouts = 8;
    const auto a = generateCandidates(recipe, 2);
    const auto b = generateCandidates(recipe, 2);
    // The loop indexes both lists by the size of the first, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].level, b[i].level);
    recipe.seed = 12;
    const auto other = generateCandidates(recipe, 1);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(other.empty());
    EXPECT_NE(a.front().level, other.front().level);
}

TEST(Generator, RefusesBoardsWithABrickThatNeverMoves) {
    LevelRecipe recipe;
    recipe.width = 6;
    recipe.height = 7;
    recipe.bricks = {{"O4", 1}, {"I2", 2}, {"1", 2}};
    recipe.spare = 0;
    // With all three equal, only boards of exactly 5 drags are accepted.
    recipe.targetDrags = recipe.minDrags = recipe.maxDrags = 5;
    recipe.seed = 1175;
    recipe.layouts = 40;
    recipe.maxBoards = 30000;
    GenerationStats stats;
    const auto found = generateCandidates(recipe, 8, &stats);
    // Shows that the recipe really produced boards with a stuck brick; without it the loop below
    // could pass though nothing was ever refused.
    EXPECT_GT(stats.immovableBrick, 0);
    ASSERT_FALSE(found.empty());
    for (const LevelCandidate& c : found) EXPECT_EQ(immovableBricks(c.level), std::vector<int>{});
}

TEST(Generator, RecipesThatCannotWorkGiveNothing) {
    LevelRecipe crowded = smallRecipe();
    // A 6 by 6 board keeps 4 by 4 = 16 cells inside its border.
    crowded.bricks = {{"O4", 5}};  // more brick than board
    crowded.layouts = 5;
    GenerationStats stats;
    EXPECT_TRUE(generateCandidates(crowded, 1, &stats).empty());
    // Each of the 5 layouts fails once.
    EXPECT_EQ(stats.bricksDidNotFit, 5);

    LevelRecipe unknown = smallRecipe();
    unknown.bricks = {{"Z9", 1}};
    unknown.layouts = 3;
    EXPECT_TRUE(generateCandidates(unknown, 1).empty());
    EXPECT_TRUE(isBrickKind("S2v"));
    EXPECT_FALSE(isBrickKind("L3h"));
}

TEST(Generator, TheTutorialIsOneBrickInTheWaterWay) {
    const Grid g = tutorialLevel();
    EXPECT_EQ(borderFault(g), "");
    EXPECT_EQ(g.brickCodes(), (std::vector<int>{1}));
    EXPECT_EQ(g.width(), 5);
    EXPECT_EQ(g.height(), 5);
}

TEST(LevelIdentity, MirrorsAndBrickCodesDoNotMakeANewLevel) {
    const Grid a = testing::gridFromRows({"##D##", "#1..#", "#.22#", "#D###"});
    const Grid mirrored = testing::gridFromRows({"##D##", "#..3#", "#55.#", "###D#"});
    const Grid flipped = testing::gridFromRows({"#D###", "#.22#", "#1..#", "##D##"});
    // Brick 1 stands one cell further right than in the first board, a real difference that no
    // mirroring undoes.
    const Grid moved = testing::gridFromRows({"##D##", "#.1.#", "#.22#", "#D###"});
    EXPECT_EQ(levelIdentity(a), levelIdentity(mirrored));
    EXPECT_EQ(levelIdentity(a), levelIdentity(flipped));
    EXPECT_NE(levelIdentity(a), levelIdentity(moved));
    Grid walls = a;
    walls.set(1, 1, -5);  // another wall picture is the same wall
    EXPECT_EQ(levelIdentity(a), levelIdentity(walls));
}

}  // namespace
}  // namespace sluice::game

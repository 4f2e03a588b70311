// Hints and flicks through the real program: the hints followed from a level's start clear it in
// its par, from a position played astray in the solver's count from there; each hint drawn on the
// cells it names; and a quick flick that lands where the pointer let go.

#include "game/e2e/e2e_support.h"
#include "rules/levels/puzzle.h"
#include "rules/play/play_model.h"

namespace sluice::game::e2e {
namespace {

// Where an object's anchor lies on the screen, as the dump tells it.
std::pair<double, double> anchorOf(const Json& dump, const std::string& id) {
    const Json* node = findNode(dump, id);
    if (!node) return {-1, -1};
    return {(*node)["anchor"].value("x", -1.0), (*node)["anchor"].value("y", -1.0)};
}

Grid after(const Grid& grid, const Drag& drag) {
    PlayModel attempt(grid);
    attempt.drag(drag.code, {drag.to.x - drag.from.x, drag.to.y - drag.from.y});
    return attempt.current();
}

// Every drag a player can make from grid, with the way a finger takes.
std::vector<Drag> dragsFrom(const Grid& grid) {
    const Puzzle puzzle(grid);
    const PuzzleState state = puzzle.startState();
    std::vector<Drag> drags;
    for (std::size_t b = 0; b < puzzle.bricks().size(); ++b) {
        for (const CellIndex to : puzzle.reachableAnchors(state, b)) {
            Drag drag{puzzle.bricks()[b].code, cellOfIndex(state[b]), cellOfIndex(to), {}};
            drag.waypoints = puzzle.slideWaypoints(state, b, drag.to);
            drags.push_back(std::move(drag));
        }
    }
    return drags;
}

// Script lines that ask for a hint, wait for its search, dump the screen and make the drag
// the solver gives from grid; the drags made, in order, go to hints.
std::string followHints(const GameRun& game, Grid grid, const std::string& name, std::vector<Drag>& hints) {
    std::ostringstream s;
    for (int i = 0; i < 40; ++i) {
        const auto drag = nextOptimalDrag(grid);
        if (!drag) break;
        s << "press btnHint\n" << game.dumpStep(name + std::to_string(i) + "_asked.json") << "settle\nwait 100\n"
          << game.dumpStep(name + std::to_string(i) + ".json") << dragScript(grid, *drag);
        hints.push_back(*drag);
        grid = after(grid, *drag);
    }
    return s.str();
}

// Each hint was drawn on the cells of the drag the solver gives.
void expectHintsShown(const GameRun& game, const Grid& level, const std::string& name, const std::vector<Drag>& hints) {
    for (std::size_t i = 0; i < hints.size(); ++i) {
        SCOPED_TRACE("hint " + std::to_string(i + 1));
        const auto dump = game.dump(name + std::to_string(i) + ".json");
        ASSERT_TRUE(dump);
        EXPECT_TRUE(shown(*dump, "sprHintFrom"));
        EXPECT_EQ(anchorOf(*dump, "sprHintFrom"), cellCentre(level, {}, hints[i].from.x, hints[i].from.y));
        EXPECT_EQ(anchorOf(*dump, "sprHintTo"), cellCentre(level, {}, hints[i].to.x, hints[i].to.y));
        EXPECT_FALSE(shown(*dump, "sprHintThinking"));
    }
}

TEST(HintE2E, FollowingTheHintsFromTheStartOfAStageThreeLevelClearsItInExactlyItsPar) {
    GameRun game("hints_from_start");
    // Level 3-16: its first searches run on the worker, its last ones at once.
    const auto level = levelGrid(56);
    ASSERT_TRUE(level);
    const int par = solveLevel(*level).drags;
    ASSERT_EQ(par, 12);
    std::vector<Drag> hints;
    std::ostringstream s;
    s << AFTER_START_SIGNAL << followHints(game, *level, "hint", hints) << AFTER_CLEAR << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "3-16"), 0) << game.errors();

    ASSERT_EQ(static_cast<int>(hints.size()), par);
    expectHintsShown(game, *level, "hint", hints);
    const auto asked = game.dump("hint0_asked.json");
    ASSERT_TRUE(asked);
    EXPECT_TRUE(shown(*asked, "sprHintThinking")) << "the first search is a long one";
    EXPECT_FALSE(shown(*asked, "sprHintFrom"));

    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_56"], Json(true));
    EXPECT_EQ((*settings)["56_drags"], Json(par));
    EXPECT_FALSE(settings->contains("56_perfect")) << "a clear after hints is no perfect clear";
    const auto clear = game.dump("clear.json");
    ASSERT_TRUE(clear);
    EXPECT_EQ(textOf(*clear, "lblYourDrags"), "12 drags - best possible 12");
    EXPECT_FALSE(shown(*clear, "sprPerfect"));
    EXPECT_TRUE(shown(*clear, "lblHints"));
    EXPECT_EQ(textOf(*clear, "lblHints"), "12 hints used");
}

TEST(HintE2E, TwoDragsAstrayTheHintsClearInTheSolversCountFromThere) {
    GameRun game("hints_astray");
    const auto level = levelGrid(45);  // level 3-5
    ASSERT_TRUE(level);
    // Each of the two drags takes the board as far from a clear as one drag can.
    Grid grid = *level;
    std::ostringstream s;
    s << AFTER_START_SIGNAL;
    for (int i = 0; i < 2; ++i) {
        std::optional<Drag> worst;
        int worstCount = -1;
        for (const Drag& d : dragsFrom(grid)) {
            const int count = solveLevel(after(grid, d)).drags;
            if (count > worstCount) {
                worst = d;
                worstCount = count;
            }
        }
        ASSERT_TRUE(worst);
        s << dragScript(grid, *worst);
        grid = after(grid, *worst);
    }
    const int par = solveLevel(*level).drags;
    const int fromThere = solveLevel(grid).drags;
    ASSERT_GT(2 + fromThere, par) << "the two drags left the solution";
    std::vector<Drag> hints;
    s << followHints(game, grid, "astray", hints) << AFTER_CLEAR << game.dumpStep("clear.json") << "quit\n";
    ASSERT_EQ(game.run(s.str(), "3-5"), 0) << game.errors();

    EXPECT_EQ(static_cast<int>(hints.size()), fromThere);
    expectHintsShown(game, *level, "astray", hints);
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_45"], Json(true));
    EXPECT_EQ((*settings)["45_drags"], Json(2 + fromThere));
}

TEST(HintE2E, ATwoCellFlickInFiftyMillisecondsLandsTwoCellsAway) {
    GameRun game("flick");
    const auto level = levelGrid(2);
    ASSERT_TRUE(level);
    const SolveResult solved = solveLevel(*level);
    ASSERT_EQ(solved.drags, 2);
    // The second drag of level 1-2 takes a brick two cells left in one straight slide.
    const Drag& flick = solved.solution[1];
    ASSERT_EQ(std::abs(flick.to.x - flick.from.x) + std::abs(flick.to.y - flick.from.y), 2);
    const auto [fx, fy] = cellCentre(*level, {}, flick.from.x, flick.from.y);
    const auto [tx, ty] = cellCentre(*level, {}, flick.to.x, flick.to.y);
    std::ostringstream s;
    s << AFTER_START_SIGNAL << dragScript(*level, solved.solution[0]) << "drag " << fx << " " << fy << " " << tx << " " << ty
      << " 50\nwait 200\n" << AFTER_CLEAR << "quit\n";
    ASSERT_EQ(game.run(s.str(), "1-2"), 0) << game.errors();
    auto settings = game.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["_2"], Json(true)) << "only the brick two cells on clears the level";
    EXPECT_EQ((*settings)["2_drags"], Json(2));
}

}  // namespace
}  // namespace sluice::game::e2e

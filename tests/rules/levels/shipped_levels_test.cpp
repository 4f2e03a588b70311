// The levels the game ships: all there, all solvable, all different, and in a curve that rises
// from the tutorial to the hardest board.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/data_file.h"
#include "rules/levels/level_checks.h"
#include "rules/levels/level_identity.h"
#include "rules/levels/level_set.h"
#include "rules/levels/par_file.h"

namespace sluice::game {
namespace {

// Split means cells that do not all touch side by side; Other is a connected brick of more than
// four cells.
enum class Kind { One, Two, Three, Ell, Block, Split, Other };

// What a brick of these cells looks like.
Kind kindOf(const std::vector<GridPos>& cells) {
    // Needs at least one cell, since the search below starts from the first element of this set.
    std::set<std::pair<int, int>> in;
    int minX = 99, maxX = 0, minY = 99, maxY = 0;
    for (const GridPos& c : cells) {
        in.insert({c.x, c.y});
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    std::set<std::pair<int, int>> reached{*in.begin()};
    // Spreads from the first cell to side neighbours, pass after pass, until a pass adds nothing.
    // Cells 1,1 and 2,2 touch only at a corner, so the second is never reached and the brick
    // counts as split.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [x, y] : in) {
            if (reached.count({x, y})) continue;
            if (reached.count({x - 1, y}) || reached.count({x + 1, y}) || reached.count({x, y - 1}) ||
                reached.count({x, y + 1})) {
                reached.insert({x, y});
                grew = true;
            }
        }
    }
    // Comes before the size checks, which would otherwise take two cells that lie apart for a Two.
    if (reached.size() != in.size()) return Kind::Split;
    const int w = maxX - minX + 1, h = maxY - minY + 1;
    if (cells.size() == 1) return Kind::One;
    if (cells.size() == 2) return Kind::Two;
    if (cells.size() == 3 && (w == 1 || h == 1)) return Kind::Three;
    if (cells.size() == 4 && w == 2 && h == 2) return Kind::Block;
    // Takes what the checks above leave over. Cells 1,1, 1,2 and 2,2 span 2 by 2, so they are no
    // straight Three and end up here, as does any connected four-cell brick other than the square.
    if (cells.size() <= 4) return Kind::Ell;
    return Kind::Other;
}

class ShippedLevels : public ::testing::Test {
protected:
    // Solving the whole set is the costly part, so it is done once for the suite and the tests
    // only read the result.
    static void SetUpTestSuite() {
        checks_ = new std::vector<LevelCheck>(checkLevelSet(std::string(SLUICE_BUILD_RES) + "/dat/levels", {}));
    }
    static void TearDownTestSuite() {
        delete checks_;
        checks_ = nullptr;
    }
    static const std::vector<LevelCheck>& checks() { return *checks_; }
    // Stages count from 1: ids 1 to LEVEL_COUNT give stage 1 and the next id starts stage 2. The
    // pointers lead into the shared list and hold until the suite is torn down.
    static std::vector<const LevelCheck*> stage(int s) {
        std::vector<const LevelCheck*> out;
        for (const LevelCheck& c : checks())
            if ((c.id - 1) / RulesConstant::LEVEL_COUNT + 1 == s) out.push_back(&c);
        return out;
    }

private:
    static inline std::vector<LevelCheck>* checks_ = nullptr;
};

TEST_F(ShippedLevels, EveryLevelIsThereClosedSolvableAndEveryBrickMoves) {
    ASSERT_EQ(checks().size(), 100u);
    for (const LevelCheck& c : checks()) {
        SCOPED_TRACE("level " + std::to_string(c.id));
        // Stops the test at an unread file, because the checks after it need a board.
        ASSERT_EQ(c.file, LevelCheck::File::Read);
        EXPECT_EQ(c.result.status, LevelStatus::Solved) << statusName(c.result.status);
        EXPECT_EQ(c.defect(), "") << "every brick must move in some position";
        EXPECT_EQ(testing::borderFault(c.level), "");
    }
}

TEST_F(ShippedLevels, TheFirstLevelIsTheTutorialsOneDragToTheRight) {
    const LevelCheck& first = checks().front();
    // Also guards the access to the first drag of the solution below.
    ASSERT_EQ(first.result.drags, 1);
    EXPECT_EQ(first.level.brickCodes().size(), 1u);
    const Drag& drag = first.result.solution.front();
    EXPECT_EQ(drag.to.y, drag.from.y);
    EXPECT_GT(drag.to.x, drag.from.x);
}

// The par the game shows is the solver's count of the level as shipped: a level changed without
// running "sluice-levels par" again fails here.
TEST_F(ShippedLevels, TheParFileHoldsEveryLevelsOptimalDragCount) {
    const auto file = readDataFile(std::string(SLUICE_BUILD_RES) + "/dat/par.jsn", nullptr);
    ASSERT_TRUE(file) << "res/dat/par.jsn is missing or does not decode";
    int skipped = 0;
    const auto par = parTableFromJson(*file, &skipped);
    ASSERT_TRUE(par) << "res/dat/par.jsn is no object";
    EXPECT_EQ(skipped, 0);
    // Equal sizes, together with the lookup of each level below, rule out entries for levels that
    // do not exist.
    EXPECT_EQ(par->size(), checks().size());
    for (const LevelCheck& c : checks()) {
        const auto entry = par->find(c.id);
        // Has to stop the test, since the next line reads through the iterator.
        ASSERT_NE(entry, par->end()) << "level " << c.id << " has no par";
        EXPECT_EQ(entry->second, c.result.drags) << "the par of level " << c.id << " is stale";
    }
}

TEST_F(ShippedLevels, DragsRiseWithinEachStageAndStartLowerInTheNext) {
    // Both tables are indexed by stage - 1 and need an entry for each stage: the exact drags of
    // its first level, and the least that its hardest level must reach.
    const int guideLow[] = {1, 4, 7, 10, 13};
    const int guideHigh[] = {6, 10, 14, 18, 25};
    int previousLast = 0;
    for (int s = 1; s <= RulesConstant::STAGE_COUNT; ++s) {
        SCOPED_TRACE("stage " + std::to_string(s));
        const auto levels = stage(s);
        int best = 0;
        for (const LevelCheck* c : levels) {
            // A level may fall one drag below the hardest so far in its stage: after a 6, a 5
            // passes and a 4 fails.
            EXPECT_GE(c->result.drags, best - 1) << "level " << c->id << " dips too far";
            best = std::max(best, c->result.drags);
        }
        EXPECT_EQ(levels.front()->result.drags, guideLow[s - 1]);
        EXPECT_GE(best, guideHigh[s - 1]);
        // The hardest level may exceed the guide by at most two, so stage 1 has to peak at 6 to 8
        // drags.
        EXPECT_LE(best, guideHigh[s - 1] + 2);
        if (s > 1) {
            // Each new stage opens with an easier level than the one that closed the stage before.
            EXPECT_LT(levels.front()->result.drags, previousLast);
        }
        previousLast = levels.back()->result.drags;
    }
}

TEST_F(ShippedLevels, BoardsGrowFromFiveByFiveToTheFullGrid) {
    int smallest = 0;
    for (int s = 1; s <= RulesConstant::STAGE_COUNT; ++s) {
        // Starts above any possible area, as the full grid has only 80 cells.
        int least = 99 * 99;
        for (const LevelCheck* c : stage(s)) least = std::min(least, c->level.width() * c->level.height());
        // Compares the smallest board of each stage, so a stage may mix sizes as long as its
        // smallest is no smaller than that of the stage before.
        EXPECT_GE(least, smallest) << "stage " << s;
        smallest = least;
    }
    EXPECT_EQ(checks().front().level.width() * checks().front().level.height(), 25);
    for (const LevelCheck* c : stage(5)) {
        EXPECT_EQ(c->level.width(), 8);
        EXPECT_EQ(c->level.height(), 10);
    }
}

TEST_F(ShippedLevels, NoTwoLevelsAreTheSameNorMirrorImages) {
    std::map<std::string, int> seen;
    for (const LevelCheck& c : checks()) {
        // emplace keeps the entry that is already there, so on a repeat the iterator still names
        // the earlier level.
        const auto [it, fresh] = seen.emplace(levelIdentity(c.level), c.id);
        EXPECT_TRUE(fresh) << "level " << c.id << " repeats level " << it->second;
    }
}

TEST_F(ShippedLevels, TheSetShowsEveryKindOfBrickAndDoor) {
    std::map<Kind, int> kinds;
    std::set<int> topDoors, bottomDoors;
    int splitBeforeStageThree = 0, movedTwice = 0;
    for (const LevelCheck& c : checks()) {
        for (const int code : c.level.brickCodes()) {
            const Kind k = kindOf(c.level.cellsOf(code));
            ++kinds[k];
            // The bound is the last id of stage 2; split bricks may appear only after it.
            if (k == Kind::Split && c.id <= 2 * RulesConstant::LEVEL_COUNT) ++splitBeforeStageThree;
        }
        topDoors.insert(c.level.topDoor()->x);
        bottomDoors.insert(c.level.bottomDoor()->x);
        std::map<int, int> drags;
        // Counts the drags of each brick. A solution that drags bricks 1, 2 and 1 gives brick 1 a
        // count of two.
        for (const Drag& d : c.result.solution) ++drags[d.code];
        // Adds at most one for each level, so the total is the number of levels where some brick
        // is dragged more than once, not the number of such bricks.
        movedTwice += std::any_of(drags.begin(), drags.end(), [](const auto& d) { return d.second > 1; });
    }
    // Looking up a kind that never occurred gives 0, so a missing kind fails the check.
    for (const Kind k : {Kind::One, Kind::Two, Kind::Three, Kind::Ell, Kind::Block}) EXPECT_GE(kinds[k], 5);
    EXPECT_GE(kinds[Kind::Split], 3);
    EXPECT_EQ(kinds[Kind::Other], 0);
    EXPECT_EQ(splitBeforeStageThree, 0);
    EXPECT_GE(topDoors.size(), 5u);
    EXPECT_GE(bottomDoors.size(), 5u);
    EXPECT_GE(movedTwice, 50);
}

}  // namespace
}  // namespace sluice::game

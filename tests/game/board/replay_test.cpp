// Every shipped level is played with its solver's solution as real touch drags on a board in
// Play Mode: the finger leads the brick through the ends of its slides, the board glides it
// frame by frame, and the last drop must clear the level. So the solver's model of a move and
// the real board agree.

#include "../board/board_fixture.h"
#include "rules/levels/solver.h"

namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

class LevelReplay : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelReplay, TheSolutionClearsTheLevelOnTheRealBoard) {
    const std::string id = std::to_string(GetParam());
    ASSERT_TRUE(board->load(id)) << "level " << id;
    board->updateMap();
    board->disabled = false;
    notices.clear();

    const SolveResult solved = solveLevel(board->grid());
    ASSERT_EQ(solved.status, LevelStatus::Solved) << statusName(solved.status);
    ASSERT_EQ(static_cast<int>(solved.solution.size()), solved.drags);

    for (size_t i = 0; i < solved.solution.size(); ++i) {
        const Drag& d = solved.solution[i];
        SCOPED_TRACE("drag " + std::to_string(i + 1) + " " + dragText(d));
        ASSERT_EQ(board->getMapItem(d.from.x, d.from.y), d.code);
        ASSERT_GE(d.waypoints.size(), 2u);
        touch(TouchPhase::Began, centre(d.waypoints.front().x, d.waypoints.front().y));
        ASSERT_TRUE(board->dragging());
        for (size_t w = 1; w < d.waypoints.size(); ++w) {
            const PixelPos goal = centre(d.waypoints[w].x, d.waypoints[w].y);
            touch(TouchPhase::Moved, goal);
            // The held cell is the first copy; wait until it has glided onto the waypoint.
            int waited = 0;
            while (board->currentBricks[0]->centre() != goal && waited++ < 60) frames(1);
            ASSERT_EQ(board->currentBricks[0]->centre(), goal) << "waypoint " << w << " not reached";
        }
        touch(TouchPhase::Ended, centre(d.to.x, d.to.y));
        EXPECT_EQ(board->getMapItem(d.to.x, d.to.y), d.code);
        const bool last = i + 1 == solved.solution.size();
        ASSERT_EQ(!notices.empty(), last) << (last ? "the last drop did not clear" : "cleared too early");
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, NOTICE_CLEARED);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplay, ::testing::Range(1, 101),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
}  // namespace sluice::game::testing

// The board's doors are the grid's: a level whose doors are changed cell by cell in Edit Mode,
// as the stage maker does, clears in Play Mode exactly when the solver says it can.

#include "board_fixture.h"

#include <algorithm>
#include "rules/levels/solver.h"

namespace sluice::game::testing {
namespace {

struct DoorEdit {
    const char* name;
    std::vector<std::pair<GridPos, int>> paint;  // painted one at a time, redrawn after each
    int height = 5;
    LevelStatus status;
};
void PrintTo(const DoorEdit& edit, std::ostream* out) { *out << edit.name; }

class BoardDoors : public BoardTest, public ::testing::WithParamInterface<DoorEdit> {
protected:
    // The brick at (2, 3) stands in the only run from the bottom door up to the top door; it
    // may move right into the pocket, up or down.
    void editThenPlay(const DoorEdit& edit) {
        board->mode = "Edit Mode";
        setLevel({{W, D, W, W, W},
                  {W, P, W, P, W},
                  {W, 1, P, P, W},
                  {W, P, W, W, W},
                  {W, D, W, W, W}});
        for (const auto& [cell, code] : edit.paint) {
            board->setMapItem(cell.x, cell.y, MapCode(code));
            board->updateMap();
        }
        board->setMapHeight(edit.height);
        board->updateMap();
        board->mode = "Play Mode";
        board->updateMap();
        board->disabled = false;
        notices.clear();
    }
};

TEST_P(BoardDoors, ClearsExactlyWhenTheSolverSays) {
    const DoorEdit& edit = GetParam();
    editThenPlay(edit);
    const SolveResult solved = solveLevel(board->grid());
    ASSERT_EQ(solved.status, edit.status) << statusName(solved.status);

    // Every drop the brick can make from the start clears exactly when the solver finds the
    // doors of the board as it then stands joined.
    int clearingDrops = 0;
    for (const GridPos to : {GridPos{3, 3}, GridPos{4, 3}, GridPos{2, 2}, GridPos{2, 4}}) {
        SCOPED_TRACE("drag to " + std::to_string(to.x) + "," + std::to_string(to.y));
        editThenPlay(edit);
        drag({2, 3}, to);
        ASSERT_EQ(board->getMapItem(to.x, to.y), 1) << "the brick did not get there";
        const bool joined = solveLevel(board->grid()).status == LevelStatus::JoinedAtStart;
        const bool cleared = std::any_of(notices.begin(), notices.end(), [](const BoardNotice& n) { return n.name == NOTICE_CLEARED; });
        EXPECT_EQ(cleared, joined);
        clearingDrops += joined;
    }
    EXPECT_EQ(clearingDrops > 0, solved.status == LevelStatus::Solved);
    if (solved.status != LevelStatus::Solved) return;

    // The solver's own solution clears, and the water runs into the channels of the grid's doors.
    ASSERT_EQ(solved.drags, 1);
    editThenPlay(edit);
    drag(solved.solution[0].from, solved.solution[0].to);
    ASSERT_GE(notices.size(), 1u);
    ASSERT_EQ(notices[0].name, NOTICE_CLEARED);
    ASSERT_GE(notices[0].paths.size(), 2u);
    EXPECT_EQ(notices[0].paths.back(), board->topDoor());
    EXPECT_EQ(notices[0].paths[notices[0].paths.size() - 2], board->bottomDoor());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, BoardDoors,
    ::testing::Values(DoorEdit{"unchanged", {}, 5, LevelStatus::Solved},
                      DoorEdit{"topDoorWalledUp", {{{2, 1}, W}}, 5, LevelStatus::NoTopDoor},
                      DoorEdit{"topDoorMovedOverThePocket", {{{2, 1}, W}, {{4, 1}, D}}, 5, LevelStatus::Solved},
                      DoorEdit{"secondTopDoorOverThePocket", {{{4, 1}, D}}, 5, LevelStatus::Solved},
                      DoorEdit{"oneRowMore", {}, 6, LevelStatus::NoBottomDoor},
                      DoorEdit{"bottomDoorWalledUp", {{{2, 5}, W}}, 5, LevelStatus::NoBottomDoor}),
    [](const ::testing::TestParamInfo<DoorEdit>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sluice::game::testing

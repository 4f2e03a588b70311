// Keyboard play on the real board: the selection in reading order and by direction, a held
// brick moved cell by cell only over open path, and a put-down that is one drag of the play
// model (or none, back where it started); a finger takes over from a held brick.

#include "board_fixture.h"

namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

class BoardKeysTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        //   1 P P W
        //   P W P P
        //   P P 2 W
        setLevel({{1, P, P, W},
                  {P, W, P, P},
                  {P, P, 2, W}});
        model = PlayModel(board->grid());
        board->model = &model;
    }
    void TearDown() override {
        board->model = nullptr;
        BoardTest::TearDown();
    }
    PlayModel model;
};

TEST_F(BoardKeysTest, SelectionGoesInReadingOrderAndTowardsTheNearestBrickThatWay) {
    EXPECT_FALSE(board->selectedBrick());
    EXPECT_TRUE(board->selectToward(0, 1)) << "with nothing selected, the first brick";
    EXPECT_EQ(board->selectedBrick(), 1);
    EXPECT_TRUE(board->selectNext(1));
    EXPECT_EQ(board->selectedBrick(), 2);
    EXPECT_TRUE(board->selectNext(1));
    EXPECT_EQ(board->selectedBrick(), 1) << "round again";
    EXPECT_TRUE(board->selectNext(-1));
    EXPECT_EQ(board->selectedBrick(), 2);
    board->selectToward(-1, 0);
    EXPECT_EQ(board->selectedBrick(), 1);
    board->selectToward(-1, 0);
    EXPECT_EQ(board->selectedBrick(), 1) << "nothing further left";
}

TEST_F(BoardKeysTest, AHeldBrickMovesOnlyOverOpenPathAndItsPutDownIsOneDrag) {
    board->selectNext(1);
    ASSERT_TRUE(board->pickUp());
    EXPECT_TRUE(board->holding());
    EXPECT_FALSE(board->moveHeld(0, -1)) << "the edge of the grid";
    EXPECT_FALSE(board->moveHeld(-1, 0));
    EXPECT_TRUE(board->moveHeld(0, 1));
    EXPECT_FALSE(board->moveHeld(1, 0)) << "a wall";
    EXPECT_TRUE(board->moveHeld(0, 1));
    EXPECT_TRUE(board->moveHeld(1, 0));
    EXPECT_FALSE(board->moveHeld(1, 0)) << "brick 2 is in the way";
    EXPECT_EQ(model.drags(), 0) << "nothing counts before the put-down";
    ASSERT_TRUE(board->putDown());
    EXPECT_EQ(model.drags(), 1);
    EXPECT_EQ(board->getMapItem(2, 3), 1);
    EXPECT_EQ(board->getMapItem(1, 1), P);
    EXPECT_EQ(model.current(), board->grid());
    EXPECT_EQ(dragNotices, (std::vector<std::string>{NOTICE_PICKED, NOTICE_DROPPED}));
    EXPECT_EQ(board->selectedBrick(), 1) << "the brick stays selected";

    // Up and back down again: put down where it started, no drag.
    board->pickUp();
    board->moveHeld(-1, 0);
    frames(10);
    board->moveHeld(1, 0);
    board->putDown();
    EXPECT_EQ(model.drags(), 1);
    EXPECT_EQ(board->getMapItem(2, 3), 1);
}

TEST_F(BoardKeysTest, NothingIsPickedUpWhileDisabledAndAFingerPutsAHeldBrickDown) {
    board->selectNext(1);
    board->disabled = true;
    EXPECT_FALSE(board->pickUp());
    board->disabled = false;
    ASSERT_TRUE(board->pickUp());
    board->moveHeld(0, 1);
    touch(TouchPhase::Began, centre(4, 2));
    EXPECT_FALSE(board->holding());
    EXPECT_FALSE(board->selectedBrick()) << "the finger takes over: no outline";
    EXPECT_EQ(model.drags(), 1) << "the held brick's move was kept";
    EXPECT_EQ(board->getMapItem(1, 2), 1);
    touch(TouchPhase::Ended, centre(4, 2));
    EXPECT_EQ(model.current(), board->grid());
}

}  // namespace
}  // namespace sluice::game::testing

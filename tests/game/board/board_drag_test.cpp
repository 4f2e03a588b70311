// Dragging bricks through the real board: touches at content coordinates, the per-frame glide
// on the virtual clock, and the drop.

#include "board_fixture.h"

namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

// Plays touches on small maps and compares the dragged copies with the grid. Began turns the
// touched brick into copies held in `currentBricks`, Moved sets where they should go, frames()
// glides them there, and Ended writes the landing into the grid. Cells are named column first,
// then row, both from 1, and positive numbers in the maps are brick codes. Where a test checks a
// position between frames it sends the touches itself; otherwise drag() does the whole gesture.
TEST_F(BoardTest, OneCellGlidesThirtyThirtyTwentyAndStopsTwoCellsOnAtAWall) {
    setLevel({{W, W, W, W, W},
              {1, P, P, W, W},
              {W, W, W, W, W}});
    touch(TouchPhase::Began, centre(1, 2));
    ASSERT_TRUE(board->dragging());
    touch(TouchPhase::Moved, centre(2, 2));
    std::vector<double> xs;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        xs.push_back(board->currentBricks[0]->view->x);
    }
    // Cells are 80 pixels wide, so the copy goes from x = 40 to 120: two steps of 30, then the 20
    // that are left, and the fourth frame adds nothing.
    EXPECT_EQ(xs, (std::vector<double>{70, 100, 120, 120}));

    // Far to the right: exactly two cells, then the wall.
    touch(TouchPhase::Moved, PixelPos{600, 120});
    // Twenty frames would carry the copy 600 pixels, so it is the wall and not the time that stops
    // it at column 3.
    frames(20);
    EXPECT_EQ(board->currentBricks[0]->view->x, centre(3, 2).x);
    touch(TouchPhase::Ended, PixelPos{600, 120});
    EXPECT_FALSE(board->dragging());
    EXPECT_EQ(board->getMapItem(3, 2), 1);
    EXPECT_EQ(board->getMapItem(1, 2), P);
}

TEST_F(BoardTest, FramesAreAskedForOnlyWhileDraggedCopiesGlide) {
    setLevel({{W, W, W, W, W},
              {1, P, P, W, W},
              {W, W, W, W, W}});
    frames(1);
    // Asks whether the runtime has anything due at this very moment, without advancing the clock.
    const auto busy = [&] { return rt_->hasWorkAt(rt_->now()); };
    EXPECT_FALSE(busy()) << "a board at rest";
    touch(TouchPhase::Began, centre(1, 2));
    EXPECT_TRUE(busy());
    frames(3);
    EXPECT_FALSE(busy()) << "the copy rests under a finger held still";
    touch(TouchPhase::Moved, centre(3, 2));
    EXPECT_TRUE(busy());
    // Two cells are 160 pixels, and three frames of 30 cover only 90 of them.
    frames(3);
    EXPECT_TRUE(busy()) << "still gliding";
    frames(10);
    EXPECT_EQ(board->currentBricks[0]->view->x, centre(3, 2).x);
    EXPECT_FALSE(busy()) << "arrived";
    touch(TouchPhase::Ended, centre(3, 2));
    frames(3);
    EXPECT_FALSE(busy()) << "dropped";
    EXPECT_EQ(board->getMapItem(3, 2), 1);
}

TEST_F(BoardTest, EdgesOfTheGridAndOpenRunsToTheEdgeBlock) {
    // Row 2: a brick in column 1 (cannot go left); row 3: open path runs to the last used column.
    setLevel({{1, W, W, W},
              {W, 2, P, P},
              {W, W, W, W}});
    drag({1, 1}, {1, 3});  // row 1 cannot go up and the wall is below
    EXPECT_EQ(board->getMapItem(1, 1), 1);
    // The brick does not even stop on the free cell (3, 2). The other maps here keep a wall at the
    // end of a run for this reason.
    drag({2, 2}, {4, 2});
    EXPECT_EQ(board->getMapItem(2, 2), 2) << "a run of path that reaches the edge cannot be entered";
}

TEST_F(BoardTest, FingerThreeRightTwoDownGlidesRightFirstThenDown) {
    setLevel({{W, W, W, W, W, W, W},
              {W, 1, P, P, P, W, W},
              {W, P, W, W, P, W, W},
              {W, P, W, W, P, W, W},
              {W, W, W, W, W, W, W}});
    touch(TouchPhase::Began, centre(2, 2));
    // Down is open as well, but that way is a dead end at (2, 4). The longer distance, three cells
    // right against two down, is the one that leads to the finger.
    touch(TouchPhase::Moved, centre(5, 4));
    frames(8);  // 240 pixels right: 8 frames of 30
    EXPECT_EQ(board->currentBricks[0]->view->x, centre(5, 2).x);
    EXPECT_EQ(board->currentBricks[0]->view->y, centre(5, 2).y);
    // The remaining 160 pixels down need six frames, so ten are enough.
    frames(10);
    EXPECT_EQ(board->currentBricks[0]->view->y, centre(5, 4).y);
    touch(TouchPhase::Ended, centre(5, 4));
    EXPECT_EQ(board->getMapItem(5, 4), 1);
}

TEST_F(BoardTest, MovingDownOpensTheWayRight) {
    setLevel({{W, W, W, W, W, W, W},
              {W, 1, P, W, W, W, W},
              {W, P, P, W, W, W, W},
              {W, P, P, P, P, W, W},
              {W, W, W, W, W, W, W}});
    // Row 2 ends at column 3 and only row 4 reaches column 5, so the way right has to be looked at
    // again once the brick has moved down.
    drag({2, 2}, {5, 4}, 40);
    EXPECT_EQ(board->getMapItem(5, 4), 1);
    EXPECT_EQ(board->getMapItem(2, 2), P);
}

TEST_F(BoardTest, AReleaseLandsOnTheFingersCellAsFarAsTheRangeAllowsWhereverTheCopyWas) {
    struct Case {
        const char* what;
        int finger;      // the column let go on
        double copyAt;   // how far right of its start the copy had glided
        bool moved;      // the finger was reported on its way
        int lands;
    };
    // The brick starts in column 3 and can reach columns 2 to 5; the path in column 7 lies behind
    // a wall. The last two cases separate the finger from the copy: at 39 pixels the copy is still
    // nearer column 3 but lands on 4, and at 60 it is nearer column 4 but goes back to 3.
    const Case cases[] = {
        {"a quick flick two cells on", 5, 0, true, 5},
        {"a flick with no move reported", 5, 0, false, 5},
        {"past the wall", 7, 0, true, 5},
        {"into the wall on the left", 1, 0, true, 2},
        {"half-way there", 4, 39, true, 4},
        {"beyond half-way, back on its start", 3, 60, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLevel({{W, W, W, W, W, W, W},
                  {W, P, 1, P, P, W, P},
                  {W, W, W, W, W, W, W}});
        board->setMapItem(2, 2, MapCode(P));
        board->setMapItem(3, 2, MapCode(1));
        board->setMapItem(4, 2, MapCode(P));
        board->setMapItem(5, 2, MapCode(P));
        board->updateMap();
        touch(TouchPhase::Began, centre(3, 2));
        if (c.moved) touch(TouchPhase::Moved, centre(c.finger, 2));
        // The copy is placed by hand and no frame runs before the release, so the landing is
        // worked out from exactly this position.
        board->currentBricks[0]->view->x = centre(3, 2).x + c.copyAt;
        touch(TouchPhase::Ended, centre(c.finger, 2));
        EXPECT_EQ(board->getMapItem(c.lands, 2), 1) << "the grid takes the landing at once";
        // One cell of the code means that neither the start nor the place under the copy kept a
        // second brick.
        EXPECT_EQ(board->grid().cellsOf(1).size(), 1u);
        const bool glides = centre(c.lands, 2).x != centre(3, 2).x + c.copyAt;
        EXPECT_EQ(board->sliding(), glides);
        // It glides there in no more than 150 ms: five frames.
        frames(5);
        // Column 5 is 160 pixels from the start, which would take six frames at the 30 pixels of a
        // drag, so the glide after a release has to be faster.
        EXPECT_FALSE(board->sliding());
        EXPECT_EQ(board->cellAt(c.lands, 2)->item, 1);
    }
}

TEST_F(BoardTest, SeparateCellsOfOneCodeMoveTogetherAndStopAtEitherObstacle) {
    setLevel({{W, W, W, W, W, W},
              {W, 1, P, P, W, W},
              {W, W, W, W, W, W},
              {W, 1, P, P, P, W},
              {W, W, W, W, W, W}});
    // The finger holds the lower cell, which alone could go three columns to 5. The upper one
    // meets its wall after two, so both stop in column 4.
    drag({2, 4}, {5, 4});
    EXPECT_EQ(board->getMapItem(4, 2), 1);
    EXPECT_EQ(board->getMapItem(4, 4), 1);
    EXPECT_EQ(board->getMapItem(2, 2), P);
    EXPECT_EQ(board->getMapItem(2, 4), P);
}

TEST_F(BoardTest, TouchesOffBricksOrOnADisabledBoardDoNothing) {
    setLevel({{W, W, W, W},
              {W, 1, P, W},
              {W, W, W, W}});
    // A wall, a path cell and a place outside the 4 by 3 map.
    for (GridPos p : {GridPos{1, 1}, GridPos{3, 2}, GridPos{8, 9}}) {
        touch(TouchPhase::Began, centre(p.x, p.y));
        EXPECT_FALSE(board->dragging());
        EXPECT_FALSE(board->isBrickTouched);
        touch(TouchPhase::Ended, centre(p.x, p.y));
    }
    board->disabled = true;
    drag({2, 2}, {3, 2});
    EXPECT_EQ(board->getMapItem(2, 2), 1);
}

TEST_F(BoardTest, WhileDraggedTheBricksOwnCellsAreOpenPathAndTheCopiesLieOnTop) {
    setLevel({{W, W, W, W},
              {W, 1, 1, W},
              {W, W, W, W}});
    touch(TouchPhase::Began, centre(2, 2));
    // While its cells read as path, the brick is no obstacle to itself: moving one column right
    // would take its left half into the cell its right half held.
    EXPECT_EQ(board->getMapItem(2, 2), P);
    EXPECT_EQ(board->getMapItem(3, 2), P);
    ASSERT_EQ(board->currentBricks.size(), 2u);
    // Later children are drawn over earlier ones, so the copies have to be the last two, in the
    // order of `currentBricks`.
    const size_t last = board->numChildren() - 1;
    EXPECT_EQ(board->child(last), board->currentBricks[1]->view);
    EXPECT_EQ(board->child(last - 1), board->currentBricks[0]->view);
    EXPECT_FALSE(board->currentBricks[0]->bgBrick->isVisible) << "copies show no floor tile";
    // Letting go where the drag began must put both codes back, since the grid held only path
    // there in the meantime.
    touch(TouchPhase::Ended, centre(2, 2));
    EXPECT_EQ(board->getMapItem(2, 2), 1);
    EXPECT_EQ(board->getMapItem(3, 2), 1);
}

}  // namespace
}  // namespace sluice::game::testing

// The board as the play model's view: landed drags go to the model, and undo, redo and reset
// slide the bricks back and forth with their own pictures.

#include "board_fixture.h"
#include "rules/play/play_model.h"

namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

class BoardSlide : public BoardTest {
protected:
    // Brick 1 (one cell) in the top row, brick 2 (two cells, upright) in the right column.
    void SetUp() override {
        BoardTest::SetUp();
        setLevel({{W, W, W, D, W, W},
                  {W, 1, P, P, 2, W},
                  {W, P, W, W, 2, W},
                  {W, P, P, P, P, W},
                  {W, W, D, W, W, W}});
        model = PlayModel(board->grid());
        board->model = &model;
    }
    std::vector<bool> trees() const {
        std::vector<bool> flags;
        for (int x = 1; x <= 6; ++x)
            for (int y = 1; y <= 5; ++y) flags.push_back(board->cellAt(x, y)->displayTree);
        return flags;
    }
    bool treeAt(int x, int y) const { return board->cellAt(x, y)->displayTree; }
    // Shows a step the model has just taken (the step first, then the grid it led to).
    void show(std::optional<PlayStep> step) {
        ASSERT_TRUE(step);
        board->showStep(*step, model.current());
    }

    PlayModel model;
};

TEST_F(BoardSlide, EveryLandedDragGoesToTheModelAndADropOnItsStartDoesNot) {
    drag({2, 2}, {4, 2});
    EXPECT_EQ(model.drags(), 1);
    EXPECT_EQ(model.current(), board->grid());
    EXPECT_EQ(dragNotices, (std::vector<std::string>{"picked", "dropped"}));

    // Picked up and put down where it was: no drag.
    drag({4, 2}, {4, 2});
    // Flicked away and let go back on its start: no drag either.
    touch(TouchPhase::Began, centre(5, 2));
    touch(TouchPhase::Moved, centre(5, 3));
    frames(1);
    touch(TouchPhase::Ended, centre(5, 2));
    EXPECT_EQ(model.drags(), 1);
    EXPECT_EQ(model.current(), board->grid());

    drag({5, 3}, {5, 4});
    EXPECT_EQ(model.drags(), 2);
    EXPECT_EQ(model.current().cellsOf(2), (std::vector<GridPos>{{5, 3}, {5, 4}}));
    EXPECT_EQ(model.current(), board->grid());
}

TEST_F(BoardSlide, UndoSlidesTheBrickBackWithItsTreeAndLeavesEveryOtherTreeAlone) {
    const bool tree = treeAt(2, 2);
    drag({2, 2}, {4, 2});
    ASSERT_EQ(treeAt(4, 2), tree);
    const std::vector<bool> before = trees();

    show(model.undo());
    EXPECT_EQ(board->grid(), model.current()) << "the grid follows the model at once";
    ASSERT_TRUE(board->sliding());
    frames(2);
    EXPECT_EQ(board->cellAt(2, 2)->item, P) << "until the brick arrives its cell shows open path";
    frames(static_cast<int>(Board::SLIDE_MS / platform::Runtime::kFrameMs) + 1);
    EXPECT_FALSE(board->sliding());
    EXPECT_EQ(board->cellAt(2, 2)->item, 1);
    EXPECT_EQ(board->cellAt(4, 2)->item, P);
    EXPECT_EQ(treeAt(2, 2), tree) << "the brick keeps its tree";

    std::vector<bool> after = trees();
    std::vector<bool> expected = before;
    expected[(2 - 1) * 5 + (2 - 1)] = tree;  // (2, 2) has the brick again
    expected[(4 - 1) * 5 + (2 - 1)] = after[(4 - 1) * 5 + (2 - 1)];  // an open cell's flag means nothing
    EXPECT_EQ(after, expected);
}

TEST_F(BoardSlide, ATouchOrANewStepFinishesARunningSlideFirst) {
    drag({2, 2}, {4, 2});
    drag({5, 2}, {5, 3});
    ASSERT_EQ(model.drags(), 2);
    show(model.undo());
    show(model.undo());  // the first slide ends at once
    EXPECT_EQ(board->cellAt(5, 2)->item, 2);
    EXPECT_EQ(board->cellAt(5, 3)->item, 2);
    EXPECT_TRUE(board->sliding());

    touch(TouchPhase::Began, centre(3, 4));
    EXPECT_FALSE(board->sliding());
    EXPECT_EQ(board->cellAt(2, 2)->item, 1);
    touch(TouchPhase::Ended, centre(3, 4));

    // A reset slides both bricks home together.
    drag({2, 2}, {4, 2});
    drag({5, 2}, {5, 3});
    show(model.reset());
    frames(10);
    EXPECT_EQ(board->grid(), model.start());
    EXPECT_EQ(board->cellAt(2, 2)->item, 1);
    EXPECT_EQ(board->cellAt(5, 2)->item, 2);
    EXPECT_EQ(board->cellAt(5, 4)->item, P);
}

TEST_F(BoardSlide, ABrickThatCannotMoveStillDropsWithoutADrag) {
    board->model = nullptr;  // the stage maker records nothing
    drag({2, 2}, {3, 2});
    EXPECT_EQ(board->getMapItem(3, 2), 1);
    EXPECT_EQ(model.drags(), 0);
}

}  // namespace
}  // namespace sluice::game::testing

// The clear test after a drop, the water list and the water pictures.

#include "board_fixture.h"


namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

std::vector<GridPos> pos(std::initializer_list<GridPos> l) { return l; }

size_t liveWaters(const Board& b) {
    size_t n = 0;
    for (const auto& w : b.waters) n += platform::alive(w) != nullptr;
    return n;
}

TEST_F(BoardTest, ADropThatJoinsTheDoorsClearsWithTheWaterListInFloodOrder) {
    setLevel({{W, D, W, W},
              {W, P, W, W},
              {W, P, 1, W},
              {W, P, W, W},
              {W, D, W, W}});
    // A side branch that touches the run gets water too; a diagonal contact does not count.
    drag({3, 3}, {3, 3}, 2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].name, NOTICE_CLEARED);
    EXPECT_EQ(notices[0].paths, pos({{2, 4}, {2, 3}, {2, 2}, {2, 5}, {2, 1}}));
    EXPECT_TRUE(board->disabled);
    // The water of each place, which runs in from the bottom door.
    EXPECT_EQ(liveWaters(*board), 5u);

    // After the clear touches do nothing; a new load takes the water away.
    drag({3, 3}, {3, 3}, 2);
    EXPECT_EQ(notices.size(), 1u);
    ASSERT_TRUE(board->applyLevel(Json::parse(R"({"map": [[0]]})")));
    EXPECT_EQ(liveWaters(*board), 0u);
}

TEST_F(BoardTest, BranchesGetWaterButPathCutOffByABrickDoesNot) {
    setLevel({{W, W, D, W, W},
              {W, W, P, W, W},
              {P, 1, P, P, W},
              {W, W, P, W, W},
              {W, W, D, W, W}});
    drag({2, 3}, {2, 3}, 2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].paths, pos({{3, 4}, {3, 3}, {3, 2}, {4, 3}, {3, 5}, {3, 1}}))
        << "the dead-end branch is wet, the cell behind the brick is not";
}

TEST_F(BoardTest, CornerContactDoesNotJoinAndTwoRowMapsClearAtTheFirstDrop) {
    setLevel({{W, D, W, W},
              {W, W, P, W},
              {W, 1, W, W},
              {W, D, W, W}});
    drag({2, 3}, {2, 3}, 2);
    EXPECT_TRUE(notices.empty());

    setLevel({{W, D, W, 1},
              {W, D, W, W}});
    drag({4, 1}, {4, 1}, 2);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].paths, pos({{2, 2}, {2, 1}}));
    EXPECT_EQ(liveWaters(*board), 2u);
}

TEST_F(BoardTest, NoCheckClearNeverClears) {
    board->noCheckClear = true;
    setLevel({{W, D, W},
              {W, P, 1},
              {W, D, W}});
    drag({3, 2}, {3, 2}, 2);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(board->disabled);
}

}  // namespace
}  // namespace sluice::game::testing

// Hints on the level play screen: the next drag of an optimal solution shown over the board, at
// once or after a search on the worker, counted once a position, and gone when the player acts;
// a search that outlives its position or its screen leaves nothing behind.

#include "game/screens/level_play_env.h"
#include "platform/display/display_object.h"
#include "platform/widgets/push_button.h"

namespace sluice::game::testing {
namespace {

using platform::TouchPhase;

class Hints : public LevelPlayEnv {
protected:
    // Where a hint picture's centre lies, in content coordinates.
    platform::Vec2 centreOf(const char* id) const {
        const platform::Bounds b = element(id).contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    bool visible(const char* id) const {
        platform::DisplayObject* found = tui_all(*game->root(), id);
        return found && found->effectivelyVisible();
    }
    // The hint the solver gives for the attempt's position.
    Drag expected() const {
        auto drag = nextOptimalDrag(game->attempt().current());
        EXPECT_TRUE(drag);
        return drag.value_or(Drag{});
    }
    // The hint is drawn where it says: its marks on the centres of the cell that starts the drag
    // and of the cell where that same cell lands.
    void expectShown(const Drag& drag) {
        ASSERT_TRUE(game->hints()->shown());
        EXPECT_EQ(game->hints()->hint()->from, drag.from);
        EXPECT_EQ(game->hints()->hint()->to, drag.to);
        const platform::Vec2 from = centreOf("sprHintFrom"), to = centreOf("sprHintTo");
        EXPECT_NEAR(from.x, cell(drag.from).x, 1e-6);
        EXPECT_NEAR(from.y, cell(drag.from).y, 1e-6);
        EXPECT_NEAR(to.x, cell(drag.to).x, 1e-6);
        EXPECT_NEAR(to.y, cell(drag.to).y, 1e-6);
        EXPECT_TRUE(visible("sprHintBrick"));
        EXPECT_FALSE(visible("sprHintThinking"));
    }
    // Level 3-16 past its start signal with its first hint asked for: from its start the search
    // meets more boards than a search at once may, so it runs on the worker. The hint to come.
    Drag askOnTheWorker() {
        open(3, 16);
        afterStartSignal();
        const Drag first = expected();
        key("h");
        EXPECT_TRUE(game->hints()->thinking());
        return first;
    }
};

TEST_F(Hints, AHintShowsTheNextOptimalDragAndGoesWhenTheDragLandsOrOnUndoOrPause) {
    open(2, 5);
    EXPECT_FALSE(game->showHint()) << "no hint during the start signal";
    EXPECT_FALSE(game->hints()->shown());
    afterStartSignal();

    const Drag first = expected();
    EXPECT_TRUE(key("h"));
    expectShown(first);
    EXPECT_EQ(game->attempt().hintsUsed(), 1);
    // The hand goes over the brick, along the way, again and again.
    rt->advance(2000);
    EXPECT_TRUE(visible("sprHintHand"));
    EXPECT_TRUE(game->showHint());
    EXPECT_EQ(game->attempt().hintsUsed(), 1) << "asking again for the hint shown costs nothing";

    // Picked up and put back on its start, the brick leaves the hint in place.
    touch(TouchPhase::Began, cell(first.from));
    rt->advance(100);
    EXPECT_FALSE(visible("sprHintHand")) << "the hand rests while the brick is held";
    touch(TouchPhase::Ended, cell(first.from));
    rt->advance(200);
    expectShown(first);

    play(first);
    EXPECT_FALSE(game->hints()->shown()) << "the drag landed";
    EXPECT_EQ(tui_all(*game->root(), "sprHintFrom"), nullptr) << "its pictures went with it";
    const Drag second = expected();
    key("h");
    expectShown(second);
    EXPECT_EQ(game->attempt().hintsUsed(), 2);

    key("ctrl+z");
    EXPECT_FALSE(game->hints()->shown()) << "undo";
    rt->advance(300);
    key("h");
    expectShown(first);
    EXPECT_EQ(game->attempt().hintsUsed(), 3) << "a position met again counts again once its hint was taken away";
    key("h");
    EXPECT_EQ(game->attempt().hintsUsed(), 3);

    rt->touches().pressCentre(element("btnPause"));
    rt->advance(400);
    EXPECT_FALSE(game->hints()->shown()) << "pause";
    rt->keyboard().pressKey({platform::Key::Escape});
    rt->advance(600);
    // The button does what the key does.
    rt->touches().pressCentre(element("btnHint"));
    expectShown(first);
    EXPECT_EQ(game->attempt().hintsUsed(), 3) << "the position's hint was counted already";
}

TEST_F(Hints, ALongSearchRunsOnTheWorkerWhileTheButtonShowsItIsThinking) {
    const Drag first = askOnTheWorker();
    EXPECT_FALSE(game->hints()->shown());
    EXPECT_TRUE(visible("sprHintThinking"));
    key("h");
    EXPECT_TRUE(game->hints()->thinking()) << "a press meanwhile goes on thinking";
    rt->background().settle();
    expectShown(first);
    EXPECT_EQ(game->attempt().hintsUsed(), 1);
    EXPECT_FALSE(game->hints()->thinking());
}

TEST_F(Hints, ASearchWhosePositionChangedOrWhoseScreenWentIsDropped) {
    const Drag first = askOnTheWorker();
    play(first);
    EXPECT_FALSE(game->hints()->thinking()) << "the drag landed while it searched";
    rt->background().settle();
    EXPECT_FALSE(game->hints()->shown());
    EXPECT_EQ(game->attempt().hintsUsed(), 0);

    key("ctrl+z");
    rt->advance(300);
    key("h");
    ASSERT_TRUE(game->hints()->thinking());
    rt->scenes().gotoScene(SCN_STAGE);
    rt->advance(100);
    game = nullptr;
    rt->background().settle();  // the result finds no screen, and nothing to touch
    rt->advance(100);
    EXPECT_EQ(rt->mainQueue().pending(), 0u);
}

TEST_F(Hints, NoHintAfterTheClearAndAClearWithAHintIsNoPerfectClear) {
    open(1, 2);
    afterStartSignal();
    key("h");
    ASSERT_TRUE(game->hints()->shown());
    const SolveResult solved = solveLevel(game->attempt().current());
    for (const Drag& drag : solved.solution) play(drag);
    ASSERT_TRUE(game->attempt().finished());
    EXPECT_EQ(game->attempt().drags(), game->attempt().par());
    EXPECT_FALSE(game->attempt().perfect());
    EXPECT_FALSE(game->showHint());
    EXPECT_FALSE(game->hints()->shown());
}

}  // namespace
}  // namespace sluice::game::testing

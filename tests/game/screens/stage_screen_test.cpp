// The stage screen and its level picker in the process: page buttons, the remembered page, the
// hand-over of a sideways drag to the page slider, stars, the placement of the level items and
// the ways on to a level and back to the menu.

#include <gtest/gtest.h>

#include <vector>

#include "common/widgets/ui_slide.h"
#include "game/screens/stage_env.h"

namespace sluice::game {
namespace {

using platform::TouchPhase;
using testing::RecordingScene;

// Each test enters the screen with enterStage, presses or drags real buttons, and then moves the
// clock by hand with rt->advance, so nothing animates between two calls. Page jumps made by the
// helpers take no time, while turns, fades and slides need an advance longer than their length
// before the end state can be checked. Progress and popups live in the global managers, not in the
// screen, so within one test they carry over from one enterStage to the next. A stage reference is
// good only until the next change of screen.
class StageScreen : public testing::StageEnv {
protected:
    // With a time of 0 the slider lands at once, so callers can check the page or press its
    // buttons without advancing the clock.
    void goToPage(ScnStage& stage, int page) {
        stage.slider()->scrollToPage({.x = page, .y = 1, .time = 0});
    }
    // Presses the stage button of the page on show and lets the picker slide in.
    void openPickerOf(ScnStage& stage, int page) {
        goToPage(stage, page);
        // The press goes to the centre of the button on the screen, which is why the page has to
        // be brought on show first.
        press(*button(*stage.page(page), "btnStage"));
        rt->advance(350);
    }
    // A missing object and an object without text both give an empty string, so compare against a
    // text that is not empty to catch either.
    std::string text(platform::DisplayObject& from, const std::string& id) {
        platform::DisplayObject* object = tui_all(from, id);
        return object ? tui_getText(*object).value_or("") : "";
    }
    // Visibility and enabling are checked apart, so a button that is hidden but still takes
    // presses fails. A failed ASSERT leaves only this helper; the calling test goes on.
    void expectPageButtons(ScnStage& stage, bool prev, bool next, int page) {
        for (auto [id, on] : {std::pair{"btnPrev", prev}, std::pair{"btnNext", next}}) {
            platform::PushButton* b = button(*stage.root(), id);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isVisible, on) << id << " on page " << page;
            EXPECT_EQ(b->enabled(), on) << id << " on page " << page;
        }
    }
};

TEST_F(StageScreen, PageButtonsFollowThePageAndTheLastPageIsRemembered) {
    ScnStage& stage = enterStage();
    EXPECT_EQ(stage.slider()->xPageNum, 1) << "a first start opens on stage 1";
    struct Case {
        int page;
        bool prev, next;
    };
    const Case cases[] = {{1, false, true}, {2, true, true}, {3, true, true}, {4, true, true}, {5, true, false}};
    for (const Case& c : cases) {
        goToPage(stage, c.page);
        expectPageButtons(stage, c.prev, c.next, c.page);
    }

    // The page buttons turn one page in 400 ms.
    press(*button(*stage.root(), "btnPrev"));
    // Half way through the turn the page number must still be the old one: it changes when the
    // turn ends, not at the press. The next 250 ms bring the total to 450, past the 400 of the
    // turn.
    rt->advance(200);
    EXPECT_EQ(stage.slider()->xPageNum, 5);
    rt->advance(250);
    EXPECT_EQ(stage.slider()->xPageNum, 4);
    // Page n stands at x = -(n - 1) * 640, so page 4 is at -1920.
    EXPECT_DOUBLE_EQ(stage.slider()->contentPosition().x, -3 * 640.0);
    press(*button(*stage.root(), "btnNext"));
    press(*button(*stage.root(), "btnNext"));  // the second press during the turn aims at the same page
    rt->advance(450);
    EXPECT_EQ(stage.slider()->xPageNum, 5);
    expectPageButtons(stage, true, false, 5);

    // Leaving for the menu stores the page; the next visit opens on it.
    goToPage(stage, 2);
    press(*button(*stage.root(), "btnBack"));
    press(*button(*stage.root(), "btnBack"));
    // The clock has not moved since the presses, so the page is stored at the press itself and not
    // when the menu appears. The second press must not disturb it.
    EXPECT_EQ(mgr_game.getLastStagePage(), 2);
    rt->advance(450);
    EXPECT_EQ(rt->scenes().currentName(), SCN_MAINMENU);
    ScnStage& again = enterStage();
    EXPECT_EQ(again.slider()->xPageNum, 2);
    EXPECT_DOUBLE_EQ(again.slider()->contentPosition().x, -640);
    expectPageButtons(again, true, true, 2);
}

TEST_F(StageScreen, WhileThePickerIsUpNeitherPageButtonShows) {
    ScnStage& stage = enterStage();
    openPickerOf(stage, 3);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->stage(), 3);
    EXPECT_EQ(text(*picker()->root(), "lblStage"), "Stage - 3");
    EXPECT_TRUE(stage.levelPickerShowing());
    expectPageButtons(stage, false, false, 3);
    // This call goes straight to the slider, since the test needs a page change that no touch
    // made.
    goToPage(stage, 1);  // the slider reports a page change under the picker
    expectPageButtons(stage, false, false, 1);

    press(*button(*picker()->root(), "btnBack"));
    rt->advance(350);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_FALSE(stage.levelPickerShowing());
    // The buttons come back for page 1, where the slider is now, and not for page 3, where the
    // picker was opened.
    expectPageButtons(stage, false, true, 1);
}

TEST_F(StageScreen, ASidewaysMoveOfMoreThanTenUnitsTurnsThePagesInsteadOfPressing) {
    struct Case {
        double dx;
        bool opensPicker;
        int page;
    };
    // Ten units either way still count as a press and eleven do not. A drag of 11 falls back to
    // page 1, while 330, just over half of the 640 wide page, goes on to page 2.
    const Case cases[] = {{-10, true, 1}, {10, true, 1}, {-11, false, 1}, {11, false, 1}, {-330, false, 2}};
    for (const Case& c : cases) {
        ScnStage& stage = enterStage();
        const platform::Vec2 from = centre(*button(*stage.page(1), "btnStage"));
        // The touch begins on the stage button, so the button has it first and the slider must
        // take it over.
        touch(TouchPhase::Began, from);
        touch(TouchPhase::Moved, {from.x + c.dx, from.y});
        if (!c.opensPicker) {
            EXPECT_FALSE(button(*stage.page(1), "btnStage")->pressed()) << c.dx;
            EXPECT_NE(stage.slider()->contentPosition().x, 0) << c.dx << ": the pages follow the finger";
        }
        touch(TouchPhase::Ended, {from.x + c.dx, from.y});
        rt->advance(450);
        EXPECT_EQ(picker() != nullptr, c.opensPicker) << c.dx;
        EXPECT_EQ(stage.slider()->xPageNum, c.page) << c.dx;
        EXPECT_DOUBLE_EQ(stage.slider()->contentPosition().x, -(c.page - 1) * 640.0) << c.dx;
        // Popups outlive the screen, so a picker left open here would still be loaded in the next
        // case and spoil its check.
        if (PopLevel* open = picker()) {
            mgr_popup.hide(*open, {.time = 0});
            rt->advance(100);
        }
    }
}

TEST_F(StageScreen, StarsOnThePagesAndInThePicker) {
    // Progress is set before the screen is entered, so the labels are checked as they are first
    // filled in.
    mgr_game.setClear(1, 1);
    clearLevels(2, 1, 20);
    ScnStage& stage = enterStage();
    EXPECT_EQ(text(*stage.page(1), "lblStars"), "1/20");
    EXPECT_EQ(text(*stage.page(2), "lblStars"), "20/20");
    EXPECT_EQ(text(*stage.page(3), "lblStars"), "0/20");
    EXPECT_EQ(text(*stage.page(4), "lblStage"), "Stage - 4");

    // The full stage comes first and the nearly empty one second, so gold stars left over from the
    // first picker would show up in the second.
    for (int page : {2, 1}) {
        openPickerOf(stage, page);
        PopLevel* levels = picker();
        ASSERT_NE(levels, nullptr);
        for (int level = 1; level <= 20; ++level) {
            platform::DisplayObject* item = levels->item(level);
            ASSERT_NE(item, nullptr);
            const bool gold = page == 2 || level == 1;
            EXPECT_EQ(shown(tui_all(*item, "sprStar")), gold) << page << "-" << level;
            EXPECT_EQ(shown(tui_all(*item, "sprStar_gray")), !gold) << page << "-" << level;
            EXPECT_EQ(text(*item, "lblLevel"), std::to_string(level));
        }
        press(*button(*levels->root(), "btnBack"));
        rt->advance(350);
    }
}

TEST_F(StageScreen, LevelItemsStandInFourColumnsAndFiveRows) {
    struct Case {
        int level;
        double x, y;
    };
    // Items of 80 by 90: columns 94 apart from 14, rows 110 apart from 220.
    for (const Case& c : {Case{1, 14, 220}, Case{4, 296, 220}, Case{5, 14, 330}, Case{18, 108, 660}, Case{20, 296, 660}}) {
        // Level 18 has index 17: row 17 / 4 = 4 and column 17 % 4 = 1, which gives x = 14 + 94 =
        // 108 and y = 220 + 4 * 110 = 660.
        const platform::Vec2 at = levelItemPosition(c.level, 80, 90);
        EXPECT_DOUBLE_EQ(at.x, c.x) << c.level;
        EXPECT_DOUBLE_EQ(at.y, c.y) << c.level;
    }
    // The shipped items are 100 by 100 and go into sprLevelBg by the same rule.
    ScnStage& stage = enterStage();
    openPickerOf(stage, 1);
    ASSERT_NE(picker(), nullptr);
    platform::DisplayObject* levelBg = tui_all(*picker()->root(), "sprLevelBg");
    for (int level : {1, 4, 5, 20}) {
        platform::DisplayObject* item = picker()->item(level);
        ASSERT_NE(item, nullptr);
        // The positions are relative to the parent, so they prove the placement only if the item
        // really hangs in sprLevelBg.
        EXPECT_EQ(item->parent(), levelBg);
        const platform::Vec2 at = levelItemPosition(level, 100, 100);
        EXPECT_DOUBLE_EQ(item->x, at.x) << level;
        EXPECT_DOUBLE_EQ(item->y, at.y) << level;
    }
}

TEST_F(StageScreen, ALevelStartsTheLevelPlayScreenAndThePickerFadesOut) {
    ScnStage& stage = enterStage();
    openPickerOf(stage, 2);
    ASSERT_NE(picker(), nullptr);
    // The view is kept from before the press to watch it fade. It may be read only while the popup
    // is still loaded, so not after the last advance.
    platform::Group& pickerView = picker()->view();
    press(*button(*picker()->item(5), "btnLevel"));
    auto* game = dynamic_cast<RecordingScene*>(rt->scenes().current());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(rt->scenes().currentName(), SCN_GAME);
    // The pointer form of any_cast gives null for another type, so wrong parameters fail the check
    // below and do not throw.
    const auto* params = std::any_cast<GameSceneParams>(&game->entered);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->stageIdx, 2);
    EXPECT_EQ(params->levelIdx, 5);
    EXPECT_EQ(mgr_game.getLastStagePage(), 2);

    rt->advance(150);
    EXPECT_GT(pickerView.alpha, 0.3);
    EXPECT_LT(pickerView.alpha, 0.7);
    EXPECT_DOUBLE_EQ(pickerView.y, 0) << "the picker fades; it does not slide";
    rt->advance(200);
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
}

TEST_F(StageScreen, ComingBackFromALevelReopensThePickerOfTheRememberedStageOnce) {
    // The page must be stored before the screen is entered, because the slider is already on it
    // after the first frame.
    mgr_game.setLastStagePage(3);
    mgr_popup.registerPopup("pop_leaving", [] { return MgrPopup::newDlgScene(); });
    ScnStage& stage = enterStage(true);
    EXPECT_EQ(stage.slider()->xPageNum, 3);
    EXPECT_EQ(picker(), nullptr) << "the picker waits for the popup that brought the player here";

    // The clear or pause popup closes after the change of screen.
    ASSERT_TRUE(mgr_popup.show("pop_leaving"));
    rt->advance(100);
    mgr_popup.hide(*mgr_popup.loaded("pop_leaving"), {.time = 300, .effect = "fromTop"});
    // Hiding takes 300 ms, and only its end lets the picker in; 320 gets just past it.
    rt->advance(320);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->stage(), 3);
    EXPECT_TRUE(stage.levelPickerShowing());
    expectPageButtons(stage, false, false, 3);
    // It drops in from above in 200 ms.
    rt->advance(100);
    // Half of the drop is done, so about 960 / 2 = 480 units are left. The tolerance of 40 allows
    // for the frame in which the picker started.
    EXPECT_NEAR(picker()->view().y, -H / 2, 40);
    rt->advance(120);
    EXPECT_DOUBLE_EQ(picker()->view().y, 0);

    // Closing the picker is itself a popup closing, the same event that opened it, so this shows
    // that the request was used up.
    press(*button(*picker()->root(), "btnBack"));
    rt->advance(350);
    EXPECT_EQ(picker(), nullptr) << "the picker is reopened only once";
    expectPageButtons(stage, true, true, 3);
}

}  // namespace
}  // namespace sluice::game

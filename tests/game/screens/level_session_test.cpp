// The clear and pause popups reach the level under them only as a level session: they act on it
// while its screen is the current one, and do nothing once it has gone or been replaced.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "game/flow/level_session.h"
#include "game/flow/screen_names.h"
#include "game/screens/scn_game.h"
#include "game/screens/stage_env.h"

namespace sluice::game {
namespace {

// A session that counts what the popups ask of it.
class CountingSession : public LevelSession {
public:
    int stage() const override { return 3; }
    int level() const override { return 7; }
    bool isCurrent() const override { return current; }
    void restart() override { ++restarts; }
    bool loadNext() override {
        ++nexts;
        return true;
    }

    bool current = true;
    int restarts = 0;
    int nexts = 0;
};

class LevelSessionTest : public testing::StageEnv {
protected:
    void SetUp() override {
        StageEnv::SetUp();
        rt->scenes().registerScene(SCN_GAME, [] { return std::make_unique<ScnGame>(); });
        ASSERT_TRUE(rt->scenes().gotoScene(SCN_MAINMENU));
        rt->advance(0);
    }

    DlgScene& open(const char* popup, GamePopupParams params) {
        EXPECT_TRUE(mgr_popup.show(popup, {.params = std::move(params), .time = 200, .isModal = true}));
        rt->advance(250);
        DlgScene* shown = mgr_popup.loaded(popup);
        EXPECT_NE(shown, nullptr) << popup;
        return *shown;
    }
    // Presses a button of the popup and lets it slide away.
    void pressIn(DlgScene& popup, const std::string& id) {
        platform::DisplayObject* button = tui_all(popup.view(), id);
        ASSERT_NE(button, nullptr) << id;
        press(*button);
        rt->advance(350);
    }
    std::string levelShown(DlgScene& popup) {
        platform::DisplayObject* label = tui_all(popup.view(), "lblLevel");
        return label ? tui_getText(*label).value_or("") : "(none)";
    }
};

TEST_F(LevelSessionTest, PopupButtonsActOnTheSessionOnlyWhileItIsCurrentAndAlive) {
    enum class Gone { No, NotCurrent, Released };
    struct Case {
        const char* popup;
        const char* button;
        Gone gone;
        int restarts, nexts;
    };
    const Case cases[] = {
        {POP_PAUSE, "btnRestart", Gone::No, 1, 0},   {POP_CLEAR, "btnRestart", Gone::No, 1, 0},
        {POP_CLEAR, "btnNext", Gone::No, 0, 1},      {POP_PAUSE, "btnRestart", Gone::NotCurrent, 0, 0},
        {POP_CLEAR, "btnNext", Gone::NotCurrent, 0, 0}, {POP_PAUSE, "btnRestart", Gone::Released, 0, 0},
        {POP_CLEAR, "btnNext", Gone::Released, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + c.button + " gone " + std::to_string(int(c.gone)));
        CountingSession session;
        LevelSessionAnchor anchor(session);
        DlgScene& popup = open(c.popup, {.session = anchor.handle(), .time = 12});
        EXPECT_EQ(levelShown(popup), "3 - 7");
        if (c.gone == Gone::NotCurrent) session.current = false;
        if (c.gone == Gone::Released) anchor.release();
        pressIn(popup, c.button);
        EXPECT_EQ(mgr_popup.loaded(c.popup), nullptr) << "the popup closes whatever became of its level";
        EXPECT_EQ(session.restarts, c.restarts);
        EXPECT_EQ(session.nexts, c.nexts);
    }
}

TEST_F(LevelSessionTest, ThePausePopupDrivesItsScreenAndOutlivesItSafely) {
    ASSERT_TRUE(rt->scenes().gotoScene(SCN_GAME, {.params = GameSceneParams{.stageIdx = 2, .levelIdx = 4}}));
    rt->advance(2000);  // past the start signal
    auto* game = dynamic_cast<ScnGame*>(rt->scenes().current());
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->ge->disabled);

    // Replay reloads the level, and its start signal holds the board again.
    press(*tui_all(*game->root(), "btnPause"));
    rt->advance(250);
    DlgScene* pause = mgr_popup.loaded(POP_PAUSE);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(levelShown(*pause), "2 - 4");
    pressIn(*pause, "btnRestart");
    EXPECT_TRUE(game->ge->disabled);
    rt->advance(2000);
    EXPECT_FALSE(game->ge->disabled);

    // The screen is replaced under an open popup: the popup's buttons no longer reach it.
    press(*tui_all(*game->root(), "btnPause"));
    rt->advance(250);
    pause = mgr_popup.loaded(POP_PAUSE);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(rt->scenes().gotoScene(SCN_MAINMENU));
    rt->advance(50);  // a frame ends, and the replaced screen is deleted
    pressIn(*pause, "btnRestart");
    EXPECT_EQ(mgr_popup.loaded(POP_PAUSE), nullptr);
    EXPECT_EQ(rt->scenes().currentName(), SCN_MAINMENU);
}

}  // namespace
}  // namespace sluice::game

// The one registry of screens and popups: every name the game opens is known, and every popup
// builds from its shipped layout with the back button the Escape key presses.

#include <gtest/gtest.h>

#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "game/flow/screen_names.h"
#include "game/popups/game_popup.h"
#include "game/screens/stage_env.h"

namespace sluice::game {
namespace {

using Registry = testing::StageEnv;

TEST_F(Registry, EveryScreenIsKnownAndEveryPopupBuildsWithItsBackButton) {
    for (const char* screen : {SCN_SPLASH, SCN_MAINMENU, SCN_STAGE, SCN_GAME, SCN_STAGEMAKER}) {
        EXPECT_TRUE(rt->scenes().hasScene(screen)) << screen;
    }
    for (const char* name : {POP_SETTINGS, POP_LEVEL, POP_PAUSE, POP_CLEAR, POP_ITEMPICKER, POP_SHARE}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(mgr_popup.hasPopup(name));
        auto* popup = dynamic_cast<GamePopup*>(mgr_popup.loadScene(name));
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->root(), nullptr) << "the layout was not built";
        EXPECT_NE(tui_all(*popup->root(), popup->backButtonId()), nullptr) << popup->backButtonId();
        mgr_popup.unloadScene(name);
        EXPECT_EQ(mgr_popup.loaded(name), nullptr);
    }
}

}  // namespace
}  // namespace sluice::game

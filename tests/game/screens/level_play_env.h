#pragma once
// The real level play screen on a headless runtime of a chosen content size, with the build's
// resources, a scratch settings file, the popups and the keyboard routed as in the game.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/lang/mgr_lang.h"
#include "common/popup/front_keys.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/app/register_screens.h"
#include "game/flow/screen_names.h"
#include "game/progress/mgr_par.h"
#include "common/core_test_env.h"
#include "game/app/startup.h"
#include "game/screens/scn_game.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/solver.h"

namespace sluice::game::testing {

class LevelPlayEnv : public sluice::testing::CoreEnv {
protected:
    void TearDown() override {
        game::resetServicesForTests();
        rt.reset();
        CoreEnv::TearDown();
    }

    // Opens the level on a content area of w by h, in a language; the start signal is still to run.
    ScnGame& open(int stage, int level, double w = 640, double h = 960, const char* language = "en") {
        useResources(sluice::testing::Resources::Shipped);
        useDefaultConfig({{"errorprint", false}, {"errorlog", true}, {"debug", false}});
        mgr_settings.init();
        mgr_lang.useLanguage(language);
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{w, h});
        platform_->setRuntime(rt.get());
        mgr_popup.init();
        registerScreensAndPopups(rt->scenes());
        installFrontKeys();
        rt->scenes().gotoScene(SCN_GAME, {.params = GameSceneParams{.stageIdx = stage, .levelIdx = level}});
        rt->advance(0);
        game = dynamic_cast<ScnGame*>(rt->scenes().current());
        EXPECT_NE(game, nullptr);
        return *game;
    }
    // Past the start signal (1350 ms).
    void afterStartSignal() { rt->advance(1400); }

    platform::Vec2 cell(GridPos p) const { return {game->ge->x + p.x * 80.0 - 40, game->ge->y + p.y * 80.0 - 40}; }
    void touch(platform::TouchPhase phase, platform::Vec2 at) { rt->touches().touch(phase, at.x, at.y); }
    // One drag of a solution: the finger through its waypoints, time to glide after each.
    void play(const Drag& drag) {
        touch(platform::TouchPhase::Began, cell(drag.waypoints.front()));
        for (std::size_t i = 1; i < drag.waypoints.size(); ++i) {
            touch(platform::TouchPhase::Moved, cell(drag.waypoints[i]));
            rt->advance(400);
        }
        touch(platform::TouchPhase::Ended, cell(drag.to));
        rt->advance(100);
    }
    bool key(const char* combo) {
        const auto event = platform::parseKeyEvent(combo);
        EXPECT_TRUE(event) << combo;
        return event && rt->keyboard().pressKey(*event);
    }
    platform::DisplayObject& element(const std::string& id) const {
        platform::DisplayObject* found = tui_all(*game->root(), id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    std::string text(const std::string& id) const { return tui_getText(element(id)).value_or(""); }
    void systemEvent(platform::SystemEvent event) { platform_->sendSystemEvent(event); }

    std::unique_ptr<platform::Runtime> rt;
    ScnGame* game = nullptr;
};

}  // namespace sluice::game::testing

#pragma once
// The stage screen and the level picker on a headless runtime of 640 by 960 with the build's
// resources as shipped and a scratch settings file. The level play screen and the main menu are stand-ins
// that only record how they were entered.

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/config/mgr_cfg.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/app/register_screens.h"
#include "game/flow/screen_names.h"
#include "game/popups/pop_level.h"
#include "game/progress/mgr_game.h"
#include "common/core_test_env.h"
#include "game/screens/scn_stage.h"
#include "platform/app/platform.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/widgets/push_button.h"

namespace sluice::game::testing {

namespace fs = std::filesystem;

// A screen that keeps the parameters it was entered with.
class RecordingScene : public platform::Scene {
public:
    void onCreate(const std::any& params) override { entered = params; }
    std::any entered;
};

class StageEnv : public sluice::testing::CoreEnv {
protected:
    static constexpr double W = 640;
    static constexpr double H = 960;

    void SetUp() override {
        CoreEnv::SetUp();
        useResources(sluice::testing::Resources::Shipped);
        useDefaultConfig({{"errorprint", false}, {"errorlog", false}});
        mgr_settings.init();
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{W, H});
        platform_->setRuntime(rt.get());
        mgr_popup.init();
        registerScreensAndPopups(rt->scenes());
        for (const char* name : {SCN_GAME, SCN_MAINMENU}) {
            rt->scenes().registerScene(name, [] { return std::make_unique<RecordingScene>(); });
        }
    }

    void TearDown() override {
        game::resetServicesForTests();
        rt.reset();
        CoreEnv::TearDown();
    }

    // Enters the stage screen and lets its first frame run.
    ScnStage& enterStage(bool showLevel = false) {
        rt->scenes().gotoScene(SCN_STAGE, {.params = StageSceneParams{.showLevel = showLevel}});
        rt->advance(0);
        auto* stage = dynamic_cast<ScnStage*>(rt->scenes().current());
        EXPECT_NE(stage, nullptr);
        return *stage;
    }

    PopLevel* picker() const { return dynamic_cast<PopLevel*>(mgr_popup.loaded(POP_LEVEL)); }

    platform::PushButton* button(platform::DisplayObject& from, const std::string& id) const {
        return tui_find<platform::PushButton>(from, id);
    }
    static bool shown(const platform::DisplayObject* object) { return object && object->effectivelyVisible(); }

    static platform::Vec2 centre(const platform::DisplayObject& object) {
        const platform::Bounds b = object.contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    void touch(platform::TouchPhase phase, platform::Vec2 at) { rt->touches().touch(phase, at.x, at.y); }
    void press(const platform::DisplayObject& object) { rt->touches().pressCentre(object); }

    static void clearLevels(int stage, int from, int to) {
        for (int level = from; level <= to; ++level) mgr_game.setClear(stage, level);
    }

    std::unique_ptr<platform::Runtime> rt;
};

}  // namespace sluice::game::testing

// The reset the test environments stand on: after a started game has run, every process-wide
// service is as a fresh process has it, and the game starts again on the same folders.

#include <gtest/gtest.h>

#include <memory>

#include "common/config/mgr_cfg.h"
#include "common/core_test_env.h"
#include "common/lang/mgr_lang.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "common/toolkit/fps.h"
#include "game/app/startup.h"
#include "game/board/board.h"
#include "game/flow/screen_names.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace sluice::game {
namespace {

class ServiceReset : public sluice::testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        useResources(sluice::testing::Resources::Shipped);
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
        platform_->setRuntime(rt.get());
    }
    void TearDown() override {
        resetServicesForTests();
        rt.reset();
        CoreEnv::TearDown();
    }

    std::unique_ptr<platform::Runtime> rt;
};

TEST_F(ServiceReset, AStartedGameGoesBackToAFreshProcessAndStartsAgain) {
    ::testing::internal::CaptureStdout();  // the start-up prints the configuration
    startServices();
    ::testing::internal::GetCapturedStdout();
    startGame(std::nullopt);
    rt->advance(4000);  // past the splash screen, into the main menu
    ASSERT_EQ(rt->scenes().currentName(), SCN_MAINMENU);
    mgr_settings.set("_5", true);
    fps.new_();
    Board::setStyle(2);
    platform::Random::instance().setFixedSeed(9);
    ASSERT_EQ(errorLog(), "");

    resetServicesForTests();
    EXPECT_TRUE(cfg.value("appName").is_null());
    EXPECT_TRUE(mgr_settings.settings().empty());
    EXPECT_EQ(mgr_lang.getLang(), "");
    EXPECT_FALSE(mgr_lang.stringExists("app_name"));
    EXPECT_EQ(mgr_popup.loadedCount(), 0u);
    EXPECT_EQ(fps.group, nullptr);
    EXPECT_EQ(Board::style(), Board::DEFAULT_STYLE);
    platform::Random::instance().seed(3);
    EXPECT_EQ(platform::Random::instance().lastSeed(), 3u) << "the fixed seed outlived the reset";

    ::testing::internal::CaptureStdout();
    startServices();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(cfg.text("appName"), "Sluice");
    EXPECT_EQ(mgr_settings.get("_5"), Json(true)) << "the saved settings were not read again";
    EXPECT_TRUE(mgr_lang.stringExists("app_name"));
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace sluice::game

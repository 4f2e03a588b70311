#pragma once
// The level play screen on a headless runtime with the build's resources and a scratch home,
// as the frame benchmarks of that screen open it; closed again when the setup goes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "game/app/register_screens.h"
#include "game/flow/screen_names.h"
#include "game/screens/scn_game.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"

namespace sluice::bench {

class LevelScreenSetup {
public:
    // Opens the level in a 640 by 1136 content area, home a scratch folder of that name.
    LevelScreenSetup(const std::string& homeName, int stage, int level) : home_(std::filesystem::temp_directory_path() / homeName) {
        namespace fs = std::filesystem;
        fs::remove_all(home_);
        fs::create_directories(home_ / "documents");
        platform::FileAreaPaths paths{fs::path(SLUICE_BUILD_RES).parent_path(), home_ / "documents", home_, home_};
        platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths), platform::DeviceProfile{}, true);
        cfg.build(std::nullopt, "google");
        cfg.set("errorprint", false);
        rt_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
        mgr_settings.init();
        mgr_lang.init();
        mgr_popup.init();
        game::registerScreensAndPopups(rt_->scenes());
        rt_->scenes().gotoScene(game::SCN_GAME, {.params = game::GameSceneParams{stage, level}});
        game_ = dynamic_cast<game::ScnGame*>(rt_->scenes().current());
    }
    ~LevelScreenSetup() {
        rt_->scenes().gotoScene("none");
        mgr_popup.reset();
        rt_.reset();
        std::filesystem::remove_all(home_);
    }
    LevelScreenSetup(const LevelScreenSetup&) = delete;
    LevelScreenSetup& operator=(const LevelScreenSetup&) = delete;

    platform::Runtime& runtime() { return *rt_; }
    // The screen; nullptr when it did not open, or has no board.
    game::ScnGame* game() const { return game_ && game_->ge ? game_ : nullptr; }

private:
    std::filesystem::path home_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<platform::Runtime> rt_;
    game::ScnGame* game_ = nullptr;
};

}  // namespace sluice::bench

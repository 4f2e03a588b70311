#pragma once
// The level play screen of level 5-1, which uses all 8 by 10 cells, on a headless runtime with
// the build's resources and a scratch home, past its start signal: what the level play screen's
// benchmarks measure frames of.

#include <filesystem>
#include <memory>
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

class FullLevelScreen {
public:
    explicit FullLevelScreen(const std::string& homeName) {
        namespace fs = std::filesystem;
        const fs::path home = fs::temp_directory_path() / homeName;
        fs::remove_all(home);
        fs::create_directories(home / "documents");
        platform::FileAreaPaths paths{fs::path(SLUICE_BUILD_RES).parent_path(), home / "documents", home, home};
        platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths), platform::DeviceProfile{}, true);
        cfg.build(std::nullopt, "google");
        cfg.set("errorprint", false);
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
        mgr_settings.init();
        mgr_lang.init();
        mgr_popup.init();
        game::registerScreensAndPopups(rt->scenes());
        rt->scenes().gotoScene(game::SCN_GAME, {.params = game::GameSceneParams{5, 1}});
        game = dynamic_cast<game::ScnGame*>(rt->scenes().current());
        if (!game || !game->ge || game->ge->getMapWidth() != 8 || game->ge->getMapHeight() != 10) {
            game = nullptr;
            return;
        }
        rt->advance(1500);  // past the start signal
    }
    ~FullLevelScreen() {
        rt->scenes().gotoScene("none");
        mgr_popup.reset();
    }

    std::unique_ptr<platform::Runtime> rt;
    game::ScnGame* game = nullptr;  // null when the screen did not open on a full level

private:
    std::unique_ptr<platform::Platform> platform_;
};

}  // namespace sluice::bench

#pragma once
// The game's services on a headless runtime (640 by 1136) with the build's resources and a
// scratch home, as the benchmarks of its screens use them; the level play screen opened on
// request. Everything is taken down again when the setup goes.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "game/app/register_screens.h"
#include "game/app/startup.h"
#include "game/flow/screen_names.h"
#include "game/screens/scn_game.h"
#include "platform/app/platform.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"

namespace sluice::bench {

class ShippedGameSetup {
public:
    explicit ShippedGameSetup(const std::string& homeName) : home_(std::filesystem::temp_directory_path() / homeName) {
        namespace fs = std::filesystem;
        fs::remove_all(home_);
        fs::create_directories(home_ / "documents");
        platform::FileAreaPaths paths{fs::path(SLUICE_BUILD_RES).parent_path(), home_ / "documents", home_, home_};
        platform_ = std::make_unique<platform::Platform>(platform::FileAreas(paths), platform::DeviceProfile{}, true);
        cfg.build(std::nullopt, "google");
        cfg.set("errorprint", false);
        rt_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
        platform_->setRuntime(rt_.get());
        mgr_settings.init();
        mgr_lang.init();
        mgr_popup.init();
        game::registerScreensAndPopups(rt_->scenes());
    }
    ~ShippedGameSetup() {
        rt_->scenes().gotoScene("none");
        game::resetServicesForTests();
        rt_.reset();
        platform_.reset();
        std::filesystem::remove_all(home_);
    }
    ShippedGameSetup(const ShippedGameSetup&) = delete;
    ShippedGameSetup& operator=(const ShippedGameSetup&) = delete;

    platform::Runtime& runtime() { return *rt_; }
    // The level play screen on the level; nullptr when it did not open with a board.
    game::ScnGame* openLevel(int stage, int level) {
        rt_->scenes().gotoScene(game::SCN_GAME, {.params = game::GameSceneParams{stage, level}});
        auto* game = dynamic_cast<game::ScnGame*>(rt_->scenes().current());
        return game && game->ge ? game : nullptr;
    }
    // Level 5-1, which uses all 8 by 10 cells, past its start signal: what the frame benchmarks
    // of the level play screen measure. nullptr when it did not open on a full board.
    game::ScnGame* openFullLevel() {
        game::ScnGame* game = openLevel(5, 1);
        if (!game || game->ge->getMapWidth() != 8 || game->ge->getMapHeight() != 10) return nullptr;
        rt_->advance(1500);
        return game;
    }

    // The centre of cell p of the screen's board, in content coordinates.
    static std::pair<double, double> cellCentre(const game::ScnGame& game, GridPos p) {
        return {game.ge->x + p.x * 80.0 - 40, game.ge->y + p.y * 80.0 - 40};
    }
    // One drag by touches, as a finger makes it: down on its first cell, through each turn with
    // time for the brick to glide there (400 ms for four cells, 90 ms for each further one), up
    // on its last cell, and 100 ms for the landing.
    void playDrag(const game::ScnGame& game, const game::Drag& drag) {
        auto& touches = rt_->touches();
        const auto [fx, fy] = cellCentre(game, drag.from);
        touches.touch(platform::TouchPhase::Began, fx, fy);
        for (std::size_t i = 1; i < drag.waypoints.size(); ++i) {
            const auto [x, y] = cellCentre(game, drag.waypoints[i]);
            touches.touch(platform::TouchPhase::Moved, x, y);
            const int cells = std::abs(drag.waypoints[i].x - drag.waypoints[i - 1].x) + std::abs(drag.waypoints[i].y - drag.waypoints[i - 1].y);
            rt_->advance(400 + 90 * std::max(0, cells - 4));
        }
        const auto [tx, ty] = cellCentre(game, drag.to);
        touches.touch(platform::TouchPhase::Ended, tx, ty);
        rt_->advance(100);
    }

private:
    std::filesystem::path home_;
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<platform::Runtime> rt_;
};

}  // namespace sluice::bench

/*
 * Ties each screen and popup name to a factory for its class. Nothing is constructed while
 * registering: the managers receive lambdas, and an object is made when one of these is called.
 * Screens go to the scene manager passed in, popups to the popup manager, which is the
 * process-wide mgr_popup when both are registered together.
 */
#include "game/app/register_screens.h"

#include <memory>

#include "common/popup/mgr_popup.h"
#include "game/flow/screen_names.h"
#include "game/popups/pop_clear.h"
#include "game/popups/pop_ending.h"
#include "game/popups/pop_itempicker.h"
#include "game/popups/pop_level.h"
#include "game/popups/pop_pause.h"
#include "game/popups/pop_records.h"
#include "game/popups/pop_settings.h"
#include "game/popups/pop_share.h"
#include "game/screens/scn_game.h"
#include "game/screens/scn_mainmenu.h"
#include "game/screens/scn_splash.h"
#include "game/screens/scn_stage.h"
#include "game/screens/scn_stagemaker.h"
#include "platform/scene/scene_manager.h"

namespace sluice::game {

namespace {

template <class Screen>
void addScreen(platform::SceneManager& scenes, const char* name) {
    // The lambda captures nothing, so it can outlive this call. Every run makes a new Screen and
    // hands its ownership to the caller.
    scenes.registerScene(name, [] { return std::make_unique<Screen>(); });
}

template <class Popup>
void addPopup(MgrPopup& popups, const char* name) {
    popups.registerPopup(name, [] { return std::make_unique<Popup>(); });
}

}  // namespace

void registerScreens(platform::SceneManager& scenes) {
    addScreen<ScnSplash>(scenes, SCN_SPLASH);
    addScreen<ScnMainMenu>(scenes, SCN_MAINMENU);
    addScreen<ScnStage>(scenes, SCN_STAGE);
    addScreen<ScnGame>(scenes, SCN_GAME);
    addScreen<ScnStageMaker>(scenes, SCN_STAGEMAKER);
}

void registerPopups(MgrPopup& popups) {
    addPopup<PopSettings>(popups, POP_SETTINGS);
    addPopup<PopLevel>(popups, POP_LEVEL);
    addPopup<PopPause>(popups, POP_PAUSE);
    addPopup<PopClear>(popups, POP_CLEAR);
    addPopup<PopItemPicker>(popups, POP_ITEMPICKER);
    addPopup<PopShare>(popups, POP_SHARE);
    addPopup<PopRecords>(popups, POP_RECORDS);
    addPopup<PopEnding>(popups, POP_ENDING);
}

// startGame calls this before its first gotoScene, so SCN_SPLASH and SCN_GAME are registered by
// the time one is asked for.
void registerScreensAndPopups(platform::SceneManager& scenes) {
    registerScreens(scenes);
    registerPopups(mgr_popup);
}

}  // namespace sluice::game

#pragma once
// Names of the game's screens and popups, and the parameters they are opened with.

#include <string>

namespace sluice::game {

class ScnGame;

inline constexpr const char* SCN_GAME = "scn_game";
inline constexpr const char* SCN_STAGE = "scn_stage";
inline constexpr const char* SCN_SPLASH = "scn_splash";
inline constexpr const char* SCN_MAINMENU = "scn_mainmenu";
inline constexpr const char* POP_SETTINGS = "pop_settings";
inline constexpr const char* POP_CLEAR = "pop_clear";
inline constexpr const char* POP_PAUSE = "pop_pause";
inline constexpr const char* SCN_STAGEMAKER = "scn_stagemaker";
inline constexpr const char* POP_ITEMPICKER = "pop_itempicker";
inline constexpr const char* POP_LEVEL = "pop_level";

// Entry parameters of the level play screen.
struct GameSceneParams {
    int stageIdx = 1;
    int levelIdx = 1;
};

// Entry parameters of the stage screen: showLevel reopens the level picker of the remembered page.
struct StageSceneParams {
    bool showLevel = false;
};

// Parameters of the level picker: the stage whose 20 levels it shows.
struct LevelPickerParams {
    int stage = 1;
};

// Parameters of the clear and pause popups: the screen underneath, and (clear popup) the clear
// time in whole seconds.
struct GamePopupParams {
    ScnGame* gamescene = nullptr;
    int time = 0;
};

}  // namespace sluice::game

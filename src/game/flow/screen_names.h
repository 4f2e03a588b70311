#pragma once
// Names of the game's screens and popups, and the parameters they are opened with. A screen
// opens a popup by its name here (through mgr_popup), so neither needs the other's class.

#include <functional>
#include <optional>
#include <string>

#include "base/json.h"
#include "game/flow/level_session.h"
#include "game/progress/mgr_game.h"
#include "rules/board/grid.h"

namespace sluice::game {

class Board;

inline constexpr const char* SCN_SPLASH = "scn_splash";
inline constexpr const char* SCN_MAINMENU = "scn_mainmenu";
inline constexpr const char* SCN_STAGE = "scn_stage";
inline constexpr const char* SCN_GAME = "scn_game";
inline constexpr const char* SCN_STAGEMAKER = "scn_stagemaker";
inline constexpr const char* POP_SETTINGS = "pop_settings";
inline constexpr const char* POP_LEVEL = "pop_level";
inline constexpr const char* POP_PAUSE = "pop_pause";
inline constexpr const char* POP_CLEAR = "pop_clear";
inline constexpr const char* POP_ITEMPICKER = "pop_itempicker";
inline constexpr const char* POP_SHARE = "pop_share";
inline constexpr const char* POP_RECORDS = "pop_records";
inline constexpr const char* POP_ENDING = "pop_ending";

// Entry parameters of the stage maker coming back from a test play: the board and how it was
// being edited, as it was when the test began.
struct StageMakerParams {
    Grid board;
    std::string mode;
    int currentItem = 0;
    Grid saved;  // the board as last saved, loaded or started, which tells unsaved changes
};

// A board of the stage maker played as a level: it clears and floods as a level does, but
// counts for no record, and every way out of it leads back to the maker.
struct TrialParams {
    std::optional<int> par;  // the fewest drags, when the maker has checked this board
    StageMakerParams back;   // the maker as the test left it; its board is the one played
};

// Entry parameters of the level play screen: a level of the game, or a trial of the maker's.
struct GameSceneParams {
    int stageIdx = 1;
    int levelIdx = 1;
    std::optional<TrialParams> trial{};
};

// Entry parameters of the stage screen: showLevel reopens the level picker of the remembered page.
struct StageSceneParams {
    bool showLevel = false;
};

// Parameters of the level picker: the stage whose 20 levels it shows.
struct LevelPickerParams {
    int stage = 1;
};

// Parameters of the clear and pause popups: the level being played underneath, and (clear
// popup) what the level play screen recorded of the clear, which the popup only shows.
struct GamePopupParams {
    LevelSessionHandle session{};
    int time = 0;               // the play time in whole seconds
    int drags = 0;              // drags of the attempt that cleared
    std::optional<int> par{};   // the level's optimal drag count, when known
    int hints = 0;              // hints shown during the attempt
    MgrGame::ClearRecord record{};
};

// Parameters of the ending: what is to happen once it has gone (the clear popup holds its
// rating reminder back until then).
struct EndingParams {
    std::function<void()> onClosed{};
};

// Parameters of the stage maker's item picker.
struct ItemPickerParams {
    Board* ge = nullptr;                      // the board whose pictures the wall buttons show
    std::function<void(int)> onItemSelect{};  // the picked map item code
};

// What pop_share is opened with: it chooses the channel and then owes the caller exactly one
// of the callbacks.
struct SharePopupParams {
    std::string shareType;
    Json shareParams = Json::object();
    std::function<void()> onComplete;
    std::function<void()> onError;
};

}  // namespace sluice::game

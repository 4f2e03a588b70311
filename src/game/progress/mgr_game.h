#pragma once
// The player's progress: which levels are cleared (one star each), each level's best clear time,
// fewest drags and perfect clear, and the stage page seen last, all kept in the settings store,
// which saves every change at once. Levels are named by their id, (stage - 1) * LEVEL_COUNT +
// level, 1 to 100.
//
//   if (!mgr_game.isClear(2, 17)) mgr_game.setClear(2, 17);   // stores true under "_37"
//   int stars = mgr_game.getStarsCount();                      // 0..100
//   auto record = mgr_game.recordClear(2, 17, {.seconds = 75, .drags = 9, .perfect = true});

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace sluice {

class MgrGame {
public:
    static constexpr std::string_view LAST_STAGE_PAGE = "last_stage_page";

    // Installs the merge rule of progress; every answer is read from the settings store when asked.
    void init();

    // The level id of a stage (1..STAGE_COUNT, or the same as decimal text such as "5") and a
    // level (1..LEVEL_COUNT); nothing when either is out of range or the text is not a number.
    std::optional<int> getLevelID(int stage, int level) const;
    std::optional<int> getLevelID(std::string_view stage, int level) const;

    // The settings keys of a level id: the clear flag "_37", the best time record "37_rec", the
    // fewest drags "37_drags" and the perfect clear "37_perfect".
    static std::string clearKey(int levelId);
    static std::string recordKey(int levelId);
    static std::string dragsKey(int levelId);
    static std::string perfectKey(int levelId);

    // Stores true under the level's clear flag; false for a level that does not exist.
    bool setClear(int stage, int level);
    // False when the flag holds no value or false (or the level does not exist), true for any
    // other value.
    bool isClear(int stage, int level) const;
    // How many of the stage's levels are cleared (0 for a stage that does not exist).
    int getStageStarsCount(int stage) const;
    // The cleared levels of every stage, 0..100.
    int getStarsCount() const;

    // The level's best clear time in whole seconds; a record stored as numeric text counts, a
    // record that is no number (or negative) counts as none.
    std::optional<int> getBestTime(int stage, int level) const;
    struct TimeRecord {
        std::optional<int> previous;  // the record before this clear
        bool isNewRecord = false;     // no record before, or strictly faster than it
    };
    // Keeps seconds (negative taken as 0) as the level's record when there was none or it is
    // strictly smaller; nothing for a level that does not exist.
    std::optional<TimeRecord> recordTime(int stage, int level, int seconds);

    // The fewest drags the level was ever cleared in; a value that is no whole number of at
    // least 1 counts as none.
    std::optional<int> getFewestDrags(int stage, int level) const;
    // True once the level was cleared in its par with no hint (a flag as the clear flag reads).
    bool isPerfect(int stage, int level) const;
    // How many of the stage's levels were cleared perfectly.
    int getStagePerfectCount(int stage) const;

    // One clear as the level play screen saw it.
    struct ClearFacts {
        int seconds = 0;       // the play time
        int drags = 0;         // drags of the attempt that cleared
        bool perfect = false;  // in par, with no hint
    };
    struct ClearRecord {
        bool firstClear = false;            // the clear flag was not set before
        TimeRecord time;
        std::optional<int> previousFewest;  // the fewest drags before this clear
        bool fewerDrags = false;            // strictly fewer than a stored fewest
        bool perfect = false;               // this clear was perfect
        bool completesGame = false;         // the first clear of the last level not yet cleared
    };
    // Records a clear: the clear flag, the best time, the fewest drags (when there were none or
    // more) and the perfect flag (only ever set). Nothing for a level that does not exist.
    std::optional<ClearRecord> recordClear(int stage, int level, const ClearFacts& facts);

    // The merge rule of the settings store for progress, so that copies of the game on one
    // documents folder never lose each other's: a clear flag "_N" or perfect flag "N_perfect"
    // that either value sets is kept; of two best times "N_rec" or fewest drags "N_drags" the
    // smaller (a value that is no usable number loses). Nothing for other keys, for ids that are
    // no level and where neither value counts. init installs it.
    static std::optional<Json> mergeProgress(std::string_view key, const Json* mine, const Json* theirs);

    // The remembered stage page, 1..STAGE_COUNT; 1 when none or an unusable value is stored.
    int getLastStagePage() const;
    // Remembers the stage page; false (nothing stored) for a stage that does not exist.
    bool setLastStagePage(int stage);
};

inline MgrGame mgr_game;

}  // namespace sluice

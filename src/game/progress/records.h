#pragma once
// The player's records over the whole game, as the records popup and the ending show them: per
// stage the stars, the perfect clears and the sum of the best times, and the game's totals; and
// where play goes on once the last level of the last stage is behind. Everything is read from
// the settings store when asked, like every answer of mgr_game.
//
//   const GameRecords records = gameRecords();
//   showTotal(records.total.stars, records.notCleared());

#include <array>
#include <optional>

#include "game/board/constant.h"

namespace sluice {

struct StageRecords {
    int stars = 0;              // cleared levels
    int perfect = 0;            // levels cleared in their par with no hint
    long long bestTimes = 0;    // the sum of the best times, in whole seconds
    int timedLevels = 0;        // levels that have a best time (a clear without one adds nothing)
};

struct GameRecords {
    std::array<StageRecords, Constant::STAGE_COUNT> stages{};  // stage s at s - 1
    StageRecords total;

    int notCleared() const { return Constant::GAME_LEVEL_COUNT - total.stars; }
    bool allCleared() const { return total.stars == Constant::GAME_LEVEL_COUNT; }
};

// The records of one stage; all zero for a stage that does not exist.
StageRecords stageRecords(int stage);
GameRecords gameRecords();

struct LevelRef {
    int stage = 1;
    int level = 1;
    bool operator==(const LevelRef&) const = default;
};

// The first level in play order (1-1, 1-2, ... 5-20) not cleared yet, or not perfect yet;
// nothing when there is none.
std::optional<LevelRef> firstLevelNotCleared();
std::optional<LevelRef> firstLevelNotPerfect();

// The level that "Next" leads to: the next level in order (level 1 of the next stage after a
// stage's last). After the last level of the game it is the first level not yet cleared, else
// the first not yet perfect, else 1-1, so the player is led to what is left to do.
LevelRef nextLevelAfter(int stage, int level);

}  // namespace sluice

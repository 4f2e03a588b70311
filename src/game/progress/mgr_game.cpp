#include "game/progress/mgr_game.h"

#include <algorithm>
#include <cmath>

#include "base/stored_number.h"
#include "common/settings/mgr_settings.h"
#include "game/board/constant.h"

namespace sluice {
namespace {

bool isStage(int stage) { return stage >= 1 && stage <= Constant::STAGE_COUNT; }

// A stored number that is a whole number within [low, high].
std::optional<int> storedWhole(const std::optional<Json>& value, double low, double high) {
    const auto number = storedNumber(value);
    if (!number || *number != std::floor(*number) || *number < low || *number > high) return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace

std::optional<int> MgrGame::getLevelID(int stage, int level) const {
    if (!isStage(stage) || level < 1 || level > Constant::LEVEL_COUNT) return std::nullopt;
    return (stage - 1) * Constant::LEVEL_COUNT + level;
}

std::optional<int> MgrGame::getLevelID(std::string_view stage, int level) const {
    const auto number = storedWhole(Json(std::string(stage)), 1, Constant::STAGE_COUNT);
    if (!number) return std::nullopt;
    return getLevelID(*number, level);
}

std::string MgrGame::clearKey(int levelId) { return "_" + std::to_string(levelId); }

std::string MgrGame::recordKey(int levelId) { return std::to_string(levelId) + "_rec"; }

bool MgrGame::setClear(int stage, int level) {
    const auto id = getLevelID(stage, level);
    if (!id) return false;
    mgr_settings.set(clearKey(*id), Json(true));
    return true;
}

bool MgrGame::isClear(int stage, int level) const {
    const auto id = getLevelID(stage, level);
    if (!id) return false;
    const auto flag = mgr_settings.get(clearKey(*id));
    return flag && !flag->is_null() && *flag != Json(false);
}

int MgrGame::getStageStarsCount(int stage) const {
    int stars = 0;
    for (int level = 1; level <= Constant::LEVEL_COUNT; ++level) stars += isClear(stage, level) ? 1 : 0;
    return stars;
}

int MgrGame::getStarsCount() const {
    int stars = 0;
    for (int stage = 1; stage <= Constant::STAGE_COUNT; ++stage) stars += getStageStarsCount(stage);
    return stars;
}

std::optional<int> MgrGame::getBestTime(int stage, int level) const {
    const auto id = getLevelID(stage, level);
    if (!id) return std::nullopt;
    const auto number = storedNumber(mgr_settings.get(recordKey(*id)));
    // Only this module writes records, in whole seconds; anything else was edited by hand.
    if (!number || *number < 0 || *number > 1e9) return std::nullopt;
    return static_cast<int>(std::floor(*number));
}

std::optional<MgrGame::TimeRecord> MgrGame::recordTime(int stage, int level, int seconds) {
    const auto id = getLevelID(stage, level);
    if (!id) return std::nullopt;
    const int time = std::clamp(seconds, 0, Constant::DEFAULT_TIME_LIMIT);
    TimeRecord record;
    record.previous = getBestTime(stage, level);
    record.isNewRecord = !record.previous || time < *record.previous;
    if (record.isNewRecord) mgr_settings.set(recordKey(*id), Json(time));
    return record;
}

int MgrGame::getLastStagePage() const {
    return storedWhole(mgr_settings.get(LAST_STAGE_PAGE), 1, Constant::STAGE_COUNT).value_or(1);
}

bool MgrGame::setLastStagePage(int stage) {
    if (!isStage(stage)) return false;
    mgr_settings.set(LAST_STAGE_PAGE, Json(stage));
    return true;
}

}  // namespace sluice

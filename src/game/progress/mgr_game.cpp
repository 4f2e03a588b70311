/*
 * Keeps progress as separate values in the settings store, one key for each fact about a level,
 * and holds no copy of its own. Stage and level pass through getLevelID first, which turns away
 * levels that do not exist before a key is built. Reads tolerate odd stored values by treating
 * unusable ones as absent. recordClear combines the single-fact methods for one finished level,
 * and mergeProgress settles two differing values of a key by the same idea: progress is only
 * gained.
 */
#include "game/progress/mgr_game.h"

#include <algorithm>
#include <cmath>

#include "base/stored_number.h"
#include "common/settings/mgr_settings.h"
#include "game/board/constant.h"
#include "rules/levels/level_id.h"

namespace sluice {
namespace {

bool isStage(int stage) { return stage >= 1 && stage <= Constant::STAGE_COUNT; }

// A stored number that is a whole number within [low, high].
std::optional<int> storedWhole(const std::optional<Json>& value, double low, double high) {
    // The floor comparison turns away fractions such as 2.5, and the range test comes before the
    // cast, so the conversion to int cannot overflow.
    const auto number = storedNumber(value);
    if (!number || *number != std::floor(*number) || *number < low || *number > high) return std::nullopt;
    return static_cast<int>(*number);
}

// A flag counts unless it holds no value or false.
bool isSetFlag(const Json* flag) { return flag && !flag->is_null() && *flag != Json(false); }
bool isSetFlag(const std::optional<Json>& flag) { return isSetFlag(flag ? &*flag : nullptr); }

// A record as this module writes it: a number (or numeric text) of at least 0.
std::optional<double> recordOf(const Json* value) {
    if (!value) return std::nullopt;
    const auto number = storedNumber(*value);
    if (!number || *number < 0) return std::nullopt;
    return number;
}

enum class ProgressKind { None, Flag, Fewest };

// "_N" and "N_perfect" only ever become true; "N_rec" and "N_drags" only ever become smaller.
ProgressKind progressKind(std::string_view key) {
    if (key.starts_with('_')) return game::levelIdOfText(key.substr(1)) ? ProgressKind::Flag : ProgressKind::None;
    // Cuts at the first underscore: "37_rec" gives "37" and "rec", while "last_stage_page" gives
    // the suffix "stage_page", which matches nothing below, so the remembered page is not merged
    // as progress.
    const size_t cut = key.find('_');
    if (cut == std::string_view::npos || !game::levelIdOfText(key.substr(0, cut))) return ProgressKind::None;
    const std::string_view suffix = key.substr(cut + 1);
    if (suffix == "perfect") return ProgressKind::Flag;
    if (suffix == "rec" || suffix == "drags") return ProgressKind::Fewest;
    return ProgressKind::None;
}

// How many levels of the stage pass the test.
template <class Test>
int levelsOfStage(int stage, const Test& test) {
    int count = 0;
    // A stage that does not exist needs no check here: the tests passed in are false for each of
    // its levels, so the count is 0.
    for (int level = 1; level <= Constant::LEVEL_COUNT; ++level) count += test(stage, level) ? 1 : 0;
    return count;
}

}  // namespace

void MgrGame::init() { mgr_settings.setMerge(&MgrGame::mergeProgress); }

std::optional<Json> MgrGame::mergeProgress(std::string_view key, const Json* mine, const Json* theirs) {
    switch (progressKind(key)) {
        case ProgressKind::Flag:
            // A set flag on either side wins, so a stored false can never undo a clear; mine is
            // preferred when both are set.
            if (isSetFlag(mine)) return *mine;
            if (isSetFlag(theirs)) return *theirs;
            return std::nullopt;
        case ProgressKind::Fewest: {
            const auto a = recordOf(mine), b = recordOf(theirs);
            // The smaller record wins and a tie keeps mine: 75 against 60 gives theirs, but 75
            // against -5 gives mine, because recordOf rejects negatives. The stored value itself
            // is returned, so numeric text stays text.
            if (a && (!b || *a <= *b)) return *mine;
            if (b) return *theirs;
            return std::nullopt;
        }
        case ProgressKind::None: break;
    }
    return std::nullopt;
}

std::optional<int> MgrGame::getLevelID(int stage, int level) const {
    if (!isStage(stage) || level < 1 || level > Constant::LEVEL_COUNT) return std::nullopt;
    // Ids run on from stage to stage without gaps: with 20 levels to a stage, 1-20 is 20 and 2-1
    // is 21. Stored keys are built from this number, so changing the formula or LEVEL_COUNT would
    // attach existing progress to other levels.
    return (stage - 1) * Constant::LEVEL_COUNT + level;
}

std::optional<int> MgrGame::getLevelID(std::string_view stage, int level) const {
    // Wrapped as a stored value so that stage text is held to the same whole-number and range
    // rules as settings.
    const auto number = storedWhole(Json(std::string(stage)), 1, Constant::STAGE_COUNT);
    if (!number) return std::nullopt;
    return getLevelID(*number, level);
}

std::string MgrGame::clearKey(int levelId) { return "_" + std::to_string(levelId); }

std::string MgrGame::recordKey(int levelId) { return std::to_string(levelId) + "_rec"; }

std::string MgrGame::dragsKey(int levelId) { return std::to_string(levelId) + "_drags"; }

std::string MgrGame::perfectKey(int levelId) { return std::to_string(levelId) + "_perfect"; }

bool MgrGame::setClear(int stage, int level) {
    const auto id = getLevelID(stage, level);
    if (!id) return false;
    mgr_settings.set(clearKey(*id), Json(true));
    return true;
}

bool MgrGame::isClear(int stage, int level) const {
    const auto id = getLevelID(stage, level);
    return id && isSetFlag(mgr_settings.get(clearKey(*id)));
}

int MgrGame::getStageStarsCount(int stage) const {
    return levelsOfStage(stage, [this](int s, int level) { return isClear(s, level); });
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
    // Unlike the drag count, a fractional time is kept and rounded down, so 75.9 reads as 75. The
    // upper limit above keeps the cast within int.
    return static_cast<int>(std::floor(*number));
}

std::optional<MgrGame::TimeRecord> MgrGame::recordTime(int stage, int level, int seconds) {
    const auto id = getLevelID(stage, level);
    if (!id) return std::nullopt;
    const int time = std::max(seconds, 0);
    TimeRecord record;
    record.previous = getBestTime(stage, level);
    // Equalling the record is not a new one: with 75 stored, 74 replaces it and 75 writes nothing.
    record.isNewRecord = !record.previous || time < *record.previous;
    if (record.isNewRecord) mgr_settings.set(recordKey(*id), Json(time));
    return record;
}

std::optional<int> MgrGame::getFewestDrags(int stage, int level) const {
    const auto id = getLevelID(stage, level);
    if (!id) return std::nullopt;
    return storedWhole(mgr_settings.get(dragsKey(*id)), 1, 1e9);
}

bool MgrGame::isPerfect(int stage, int level) const {
    const auto id = getLevelID(stage, level);
    return id && isSetFlag(mgr_settings.get(perfectKey(*id)));
}

int MgrGame::getStagePerfectCount(int stage) const {
    return levelsOfStage(stage, [this](int s, int level) { return isPerfect(s, level); });
}

std::optional<MgrGame::ClearRecord> MgrGame::recordClear(int stage, int level, const ClearFacts& facts) {
    const auto id = getLevelID(stage, level);
    if (!id) return std::nullopt;
    ClearRecord record;
    // Must be read before setClear, or every clear would look like a repeat.
    record.firstClear = !isClear(stage, level);
    if (record.firstClear) setClear(stage, level);
    // recordTime gives nothing only for a level that does not exist, which the id check above has
    // ruled out, so the result can be dereferenced.
    record.time = *recordTime(stage, level, facts.seconds);
    record.previousFewest = getFewestDrags(stage, level);
    // Stays false on the first counted clear, as there is nothing to beat; the next line stores
    // that count all the same.
    record.fewerDrags = record.previousFewest && facts.drags < *record.previousFewest;
    if (facts.drags >= 1 && (!record.previousFewest || record.fewerDrags)) mgr_settings.set(dragsKey(*id), Json(facts.drags));
    record.perfect = facts.perfect;
    if (facts.perfect && !isPerfect(stage, level)) mgr_settings.set(perfectKey(*id), Json(true));
    // Counted after the flag is set, so this level is included. Requiring firstClear keeps replays
    // of a finished game from reporting completion again.
    record.completesGame = record.firstClear && getStarsCount() == Constant::GAME_LEVEL_COUNT;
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

/*
 * Adds up progress by asking mgr_game about each level, and finds where play should continue.
 * Nothing is cached, so each call walks the levels again and reflects the latest clear. The totals
 * are built from the stage results, and both searches share firstLevelWhere, which fixes the play
 * order.
 */
#include "game/progress/records.h"

#include "game/progress/mgr_game.h"

namespace sluice {
namespace {

template <class Test>
std::optional<LevelRef> firstLevelWhere(const Test& test) {
    for (int stage = 1; stage <= Constant::STAGE_COUNT; ++stage) {
        for (int level = 1; level <= Constant::LEVEL_COUNT; ++level) {
            if (test(stage, level)) return LevelRef{stage, level};
        }
    }
    return std::nullopt;
}

}  // namespace

StageRecords stageRecords(int stage) {
    StageRecords records;
    if (stage < 1 || stage > Constant::STAGE_COUNT) return records;
    for (int level = 1; level <= Constant::LEVEL_COUNT; ++level) {
        if (mgr_game.isClear(stage, level)) ++records.stars;
        if (mgr_game.isPerfect(stage, level)) ++records.perfect;
        if (const auto best = mgr_game.getBestTime(stage, level)) {
            // Counted apart from the stars, so timedLevels can differ from them and tells a sum of
            // 0 from having no times at all.
            records.bestTimes += *best;
            ++records.timedLevels;
        }
    }
    return records;
}

GameRecords gameRecords() {
    GameRecords records;
    for (int stage = 1; stage <= Constant::STAGE_COUNT; ++stage) {
        // s refers to the array element just assigned, not to a temporary; stage 1 goes to index
        // 0.
        const StageRecords& s = records.stages[static_cast<size_t>(stage - 1)] = stageRecords(stage);
        records.total.stars += s.stars;
        records.total.perfect += s.perfect;
        records.total.bestTimes += s.bestTimes;
        records.total.timedLevels += s.timedLevels;
    }
    return records;
}

std::optional<LevelRef> firstLevelNotCleared() {
    return firstLevelWhere([](int stage, int level) { return !mgr_game.isClear(stage, level); });
}

std::optional<LevelRef> firstLevelNotPerfect() {
    return firstLevelWhere([](int stage, int level) { return !mgr_game.isPerfect(stage, level); });
}

LevelRef nextLevelAfter(int stage, int level) {
    if (level < Constant::LEVEL_COUNT) return {stage, level + 1};
    if (stage < Constant::STAGE_COUNT) return {stage + 1, 1};
    // Reached only from the last level of the last stage: 3-20 has already led to 4-1, while 5-20
    // with 2-3 still open leads back to 2-3.
    if (const auto open = firstLevelNotCleared()) return *open;
    return firstLevelNotPerfect().value_or(LevelRef{1, 1});
}

}  // namespace sluice

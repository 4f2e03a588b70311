// Level files into the rules alone, the way sluice-levels reads them, with no engine: decoded as
// a data file and applied to a grid; the written form must read back as the same level, the
// solver's verdict must agree with the clear test, and a solution must replay slide by slide
// with the movement rules and clear at its last drop.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/data_file.h"
#include "rules/board/clear.h"
#include "rules/levels/level_file.h"
#include "rules/levels/level_identity.h"
#include "rules/levels/solution_replay.h"
#include "rules/levels/solver.h"

using namespace sluice;
using namespace sluice::game;

namespace {

// Enough for small boards to be solved; larger ones end as Unknown, which is checked too.
constexpr std::size_t kMaxStates = 3000;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "level_rules_fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = decodeDataFile(std::string(reinterpret_cast<const char*>(data), size), nullptr);
    Grid level;
    if (!json || !applyLevelJson(level, *json)) return 0;

    Grid again;
    const auto written = decodeDataFile(levelFileText(level), nullptr);
    if (!written || !applyLevelJson(again, *written) || levelToJson(again) != levelToJson(level)) {
        fail("a level file reads back as another level");
    }
    if (levelIdentity(again) != levelIdentity(level)) fail("a level read back is another puzzle");

    const SolveResult result = solveLevel(level, {.maxStates = kMaxStates});
    const bool clearedAtStart = checkClear(level).cleared;
    switch (result.status) {
        case LevelStatus::NoTopDoor:
            if (level.topDoor()) fail("no top door reported for a level that has one");
            break;
        case LevelStatus::NoBottomDoor:
            if (level.bottomDoor()) fail("no bottom door reported for a level that has one");
            break;
        case LevelStatus::JoinedAtStart:
            if (!clearedAtStart) fail("doors reported joined that the clear test finds apart");
            break;
        case LevelStatus::Solved: {
            if (clearedAtStart) fail("a level solved by drags was cleared before any");
            if (result.drags != static_cast<int>(result.solution.size())) fail("the drag count is not the solution's");
            const std::string replay = testing::replayFailure(level, result.solution);
            if (!replay.empty()) fail("the solution does not replay: " + replay);
            break;
        }
        case LevelStatus::Unsolvable:
        case LevelStatus::Unknown:
            if (clearedAtStart) fail("a level cleared at the start was reported " + std::string(statusName(result.status)));
            break;
    }
    return 0;
}

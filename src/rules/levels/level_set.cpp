/*
 * Checks a folder of numbered level files in two phases: the calling thread reads them all, then
 * it solves them together with any extra threads. The results vector has its full size from the
 * start and each thread writes only to entries it has claimed, so they need no lock and stay in id
 * order.
 */
#include "rules/levels/level_set.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "rules/board/rules_constant.h"
#include "rules/levels/brick_mobility.h"
#include "rules/levels/level_file.h"

namespace sluice::game {

// The tests follow the order of the phases, so the earliest failure names the defect.
std::string LevelCheck::defect() const {
    if (file == File::Missing) return "missing";
    if (file == File::Unreadable) return "unreadable";
    if (isDefective(result.status)) return std::string(statusName(result.status));
    if (!immovable) return "immovable-unknown";
    std::string word;
    for (const int code : *immovable) word += (word.empty() ? "immovable:" : ",") + std::to_string(code);
    return word;
}

int levelSetSize() { return RulesConstant::GAME_LEVEL_COUNT; }

std::vector<LevelCheck> checkLevelSet(const std::filesystem::path& dir, const SolveOptions& options, unsigned jobs) {
    std::vector<LevelCheck> checks(static_cast<std::size_t>(levelSetSize()));
    // Files are read on this thread alone: unscrambling shares the scrambler's key state.
    for (std::size_t i = 0; i < checks.size(); ++i) {
        LevelCheck& check = checks[i];
        check.id = static_cast<int>(i) + 1;
        const auto path = dir / (std::to_string(check.id) + ".jsn");
        std::error_code ec;
        // The ec overload does not throw; an error while looking counts as a missing file.
        if (!std::filesystem::is_regular_file(path, ec)) {
            check.file = LevelCheck::File::Missing;
        } else if (const auto level = readLevelFile(path)) {
            check.level = *level;
        } else {
            check.file = LevelCheck::File::Unreadable;
        }
    }
    std::atomic<std::size_t> next{0};
    const auto solve = [&] {
        // Each atomic increment claims one index for one thread, and a thread stops once it draws
        // an index past the end.
        for (std::size_t i = next++; i < checks.size(); i = next++) {
            if (checks[i].file != LevelCheck::File::Read) continue;
            checks[i].result = solveLevel(checks[i].level, options);
            if (checks[i].result.status == LevelStatus::Solved)
                checks[i].immovable = immovableBricks(checks[i].level, options);
        }
    };
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min<unsigned>(jobs, static_cast<unsigned>(checks.size()));
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread does a share itself; with one job no thread
    // is started.
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(solve);
    solve();
    for (auto& t : threads) t.join();
    return checks;
}

}  // namespace sluice::game

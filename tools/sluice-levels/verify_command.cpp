// verify DIR: solves the levels 1..100 of DIR and prints "id size bricks drags states" for each
// (for a defective level, what is wrong in place of the drags: the solver's status word, or
// "immovable:" and the codes of the bricks that can never move), then a summary. Exits 1 when a
// file is missing or unreadable or a level is defective.

#include <chrono>
#include <cstdio>
#include <string>

#include "commands.h"
#include "options.h"
#include "rules/levels/level_set.h"

namespace sluice::levels_tool {

int verifyCommand(Args args) {
    const ParsedArgs parsed = parseArgs(args);
    if (!parsed.ok || parsed.plain.size() != 1) return usage();
    game::SolveOptions options;
    if (!positiveOption(parsed, "max-states", options.maxStates)) return usage();
    unsigned jobs = 0;
    if (!positiveOption(parsed, "jobs", jobs)) return usage();

    const auto started = std::chrono::steady_clock::now();
    const auto checks = game::checkLevelSet(std::string(parsed.plain.front()), options, jobs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int missing = 0, defective = 0, solved = 0, fewest = 0, most = 0, largestLevel = 0;
    std::size_t largestStates = 0;
    for (const game::LevelCheck& c : checks) {
        if (c.file != game::LevelCheck::File::Read) {
            std::printf("%d %s\n", c.id, c.defect().c_str());
            ++missing;
            continue;
        }
        const game::SolveResult& r = c.result;
        const std::string drags = c.ok() ? std::to_string(r.drags) : c.defect();
        std::printf("%d %dx%d %zu %s %zu\n", c.id, c.level.width(), c.level.height(), r.bricks, drags.c_str(),
                    r.states);
        if (!c.ok()) {
            ++defective;
            continue;
        }
        ++solved;
        fewest = solved == 1 ? r.drags : std::min(fewest, r.drags);
        most = std::max(most, r.drags);
        if (r.states > largestStates) {
            largestStates = r.states;
            largestLevel = c.id;
        }
    }
    std::printf("levels %zu: %d solved, %d defective, %d missing; drags %d..%d; most states %zu (level %d); %.2f s\n",
                checks.size(), solved, defective, missing, fewest, most, largestStates, largestLevel, seconds);
    std::fflush(stdout);
    return missing == 0 && defective == 0 ? 0 : 1;
}

}  // namespace sluice::levels_tool

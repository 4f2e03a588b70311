// generate: writes new levels with the generator of the rules library.
//
//   generate --size WxH --bricks MIX --drags T[:MIN-MAX] --out FILE [--walls N] [--spare N]
//            [--seed S] [--layouts N] [--max-boards N]
//     one level: the best board found for the recipe
//   generate --plan FILE --out DIR [--only ID,ID...] [--jobs N]
//     the levels of a plan (the shipped levels come from tools/sluice-levels/levels_plan.json)

#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "level_plan.h"
#include "options.h"
#include "rules/levels/generator.h"
#include "rules/levels/level_file.h"

namespace sluice::levels_tool {

namespace {

int generateOne(const ParsedArgs& parsed) {
    const auto out = parsed.get("out");
    if (!out) return usage();
    RecipeWords words;
    for (const auto& [name, value] : parsed.named)
        if (name != "out") words[name] = value;
    std::string error;
    const auto recipe = recipeFromWords(words, error);
    if (!recipe) {
        std::fprintf(stderr, "sluice-levels: %s\n", error.c_str());
        return 2;
    }
    game::GenerationStats stats;
    const auto found = game::generateCandidates(*recipe, 1, &stats);
    std::fprintf(stderr,
                 "layouts %d: %d without room for the bricks, %d with too many boards, %d never cleared, "
                 "%d too easy; %d boards refused for a brick that never moves; farthest %d drags, largest %zu "
                 "boards\n",
                 stats.layouts, stats.bricksDidNotFit, stats.tooManyBoards, stats.neverCleared, stats.tooEasy,
                 stats.immovableBrick, stats.farthest, stats.largestComponent);
    if (found.empty()) {
        std::fprintf(stderr, "sluice-levels: no level found for this recipe; try more layouts or another seed\n");
        return 1;
    }
    const game::LevelCandidate& best = found.front();
    if (!game::writeLevelFile(std::string(*out), best.level)) {
        std::fprintf(stderr, "sluice-levels: cannot write %s\n", std::string(*out).c_str());
        return 1;
    }
    std::printf("%s: %dx%d, %d drags, %zu boards, %d bricks moved%s\n", std::string(*out).c_str(),
                best.level.width(), best.level.height(), best.drags, best.boards, best.bricksMoved,
                best.brickMovedTwice ? ", one twice" : "");
    return 0;
}

}  // namespace

int generateCommand(Args args) {
    const ParsedArgs parsed = parseArgs(args);
    if (!parsed.ok || !parsed.plain.empty()) return usage();
    if (const auto plan = parsed.get("plan")) {
        const auto out = parsed.get("out");
        if (!out) return usage();
        return generateFromPlan(std::string(*plan), std::string(*out), parsed.get("only"), parsed.get("jobs"));
    }
    return generateOne(parsed);
}

}  // namespace sluice::levels_tool

// solve FILE: prints the optimal number of drags and one optimal solution, one drag a line as
// "code: (x,y) -> ... -> (x,y)", the cells the brick's first cell passes at the end of each
// straight slide. Exits 1 when the level is defective.

#include <cstdio>
#include <string>

#include "commands.h"
#include "options.h"
#include "rules/levels/level_file.h"
#include "rules/levels/solver.h"

namespace sluice::levels_tool {

int solveCommand(Args args) {
    const ParsedArgs parsed = parseArgs(args);
    if (!parsed.ok || parsed.plain.size() != 1) return usage();
    game::SolveOptions options;
    if (!positiveOption(parsed, "max-states", options.maxStates)) return usage();
    const std::string file(parsed.plain.front());
    const auto level = game::readLevelFile(file);
    if (!level) {
        std::fprintf(stderr, "sluice-levels: cannot read the level file %s\n", file.c_str());
        return 1;
    }
    const game::SolveResult r = game::solveLevel(*level, options);
    if (game::isDefective(r.status)) {
        std::printf("%s: %s after %zu states\n", file.c_str(), std::string(game::statusName(r.status)).c_str(),
                    r.states);
        return 1;
    }
    std::printf("%s: %dx%d, bricks %zu, drags %d, states %zu\n", file.c_str(), level->width(), level->height(),
                r.bricks, r.drags, r.states);
    for (const game::Drag& drag : r.solution) std::printf("%s\n", game::dragText(drag).c_str());
    return 0;
}

}  // namespace sluice::levels_tool

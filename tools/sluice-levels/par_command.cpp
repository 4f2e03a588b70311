// par DIR --out FILE: solves the levels 1..100 of DIR and writes each one's optimal drag count
// to FILE, the par file the game reads (res/dat/par.jsn). Writes nothing and exits 1 when a file
// is missing or unreadable or a level is defective, so a par file always covers the whole set.

#include <cstdio>
#include <string>

#include "base/durable_write.h"
#include "commands.h"
#include "options.h"
#include "rules/levels/level_set.h"
#include "rules/levels/par_file.h"

namespace sluice::levels_tool {

int parCommand(Args args) {
    const ParsedArgs parsed = parseArgs(args);
    const auto out = parsed.get("out");
    if (!parsed.ok || parsed.plain.size() != 1 || !out || out->empty()) return usage();
    game::SolveOptions options;
    if (!positiveOption(parsed, "max-states", options.maxStates)) return usage();
    unsigned jobs = 0;
    if (!positiveOption(parsed, "jobs", jobs)) return usage();

    game::ParTable table;
    int faults = 0;
    for (const game::LevelCheck& c : game::checkLevelSet(std::string(parsed.plain.front()), options, jobs)) {
        if (!c.ok()) {
            std::fprintf(stderr, "level %d: %s\n", c.id, c.defect().c_str());
            ++faults;
            continue;
        }
        table[c.id] = c.result.drags;
    }
    if (faults > 0) {
        std::fprintf(stderr, "%d levels without a par: %s not written\n", faults, std::string(*out).c_str());
        return 1;
    }
    if (!writeFileDurably(std::string(*out), game::parFileText(table))) {
        std::fprintf(stderr, "cannot write %s\n", std::string(*out).c_str());
        return 1;
    }
    std::printf("par of %zu levels written to %s\n", table.size(), std::string(*out).c_str());
    return 0;
}

}  // namespace sluice::levels_tool

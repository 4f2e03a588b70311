#pragma once
// The shipped level set: the files 1.jsn to 100.jsn of a folder, each read and solved.

#include <filesystem>
#include <vector>

#include "rules/board/grid.h"
#include "rules/levels/solver.h"

namespace sluice::game {

struct LevelCheck {
    enum class File { Read, Missing, Unreadable };
    int id = 0;
    File file = File::Read;
    Grid level;           // as read (empty unless file is Read)
    SolveResult result;   // the solver's verdict (Unknown unless file is Read)

    // A level that can ship: read and solved.
    bool ok() const { return file == File::Read && !isDefective(result.status); }
};

// The number of levels in a set: STAGE_COUNT stages of LEVEL_COUNT levels.
int levelSetSize();

// Reads and solves the levels 1..levelSetSize() of dir, up to jobs of them at a time (0: one per
// processor). The checks come in id order whatever the number of jobs.
std::vector<LevelCheck> checkLevelSet(const std::filesystem::path& dir, const SolveOptions& options,
                                      unsigned jobs = 0);

}  // namespace sluice::game

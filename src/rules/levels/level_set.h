#pragma once
// The shipped level set: the files 1.jsn to 100.jsn of a folder, each read and solved.

#include <filesystem>
#include <optional>
#include <string>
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
    // The codes of the bricks that can never move (see immovableBricks); nothing when the file
    // was not read, the level is not solved, or the search could not tell.
    std::optional<std::vector<int>> immovable;

    // A level that can ship: read, solved, and every brick moves.
    bool ok() const {
        return file == File::Read && !isDefective(result.status) && immovable && immovable->empty();
    }
    // What keeps the level from shipping, in one word for reports: "missing", "unreadable", the
    // solver's status word ("unsolvable", ...), "immovable:" and the codes of the immovable
    // bricks ("immovable:3,5"), or "immovable-unknown"; empty when it can ship.
    std::string defect() const;
};

// The number of levels in a set: STAGE_COUNT stages of LEVEL_COUNT levels.
int levelSetSize();

// Reads and solves the levels 1..levelSetSize() of dir and looks for immovable bricks in those
// solved, up to jobs of them at a time (0: one per processor). The checks come in id order
// whatever the number of jobs.
std::vector<LevelCheck> checkLevelSet(const std::filesystem::path& dir, const SolveOptions& options,
                                      unsigned jobs = 0);

}  // namespace sluice::game

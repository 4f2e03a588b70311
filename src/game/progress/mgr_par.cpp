/*
 * Loads the par table on first use and answers lookups from memory. init starts with reset, so
 * reading again also clears the ids already reported.
 */
#include "game/progress/mgr_par.h"

#include "common/data/mgr_res.h"
#include "common/log/log.h"

namespace sluice {

void MgrPar::init() {
    reset();
    // Set after reset, which clears it, and before the read, so a failed read is not tried again
    // on each getPar.
    loaded_ = true;
    const auto file = mgr_res.readObjfromFile(PAR_FILE);
    int skipped = 0;
    if (file) table_ = game::parTableFromJson(*file, &skipped);
    if (!table_) {
        log.error("mgr_par: no par file", PAR_FILE, "- levels show no par and no perfect clear");
    } else if (skipped > 0) {
        log.error("mgr_par: entries of", PAR_FILE, "that are no level's drag count:", skipped);
    }
}

std::optional<int> MgrPar::getPar(int levelId) {
    if (!loaded_) init();
    if (!table_) return std::nullopt;
    const auto it = table_->find(levelId);
    if (it != table_->end()) return it->second;
    if (reported_.insert(levelId).second) log.error("mgr_par: no par for level", levelId, "in", PAR_FILE);
    return std::nullopt;
}

void MgrPar::reset() {
    table_.reset();
    loaded_ = false;
    reported_.clear();
}

}  // namespace sluice

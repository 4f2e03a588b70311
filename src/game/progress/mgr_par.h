#pragma once
// The par of each level: its optimal drag count, read once from the par file "dat/par.jsn"
// that sluice-levels writes. A missing or broken file, or a level without an entry, gives no
// par (so no perfect clear can be earned there) and one error entry; play goes on.
//
//   if (auto par = mgr_par.getPar(37)) showPar(*par);

#include <optional>
#include <set>
#include <string_view>

#include "rules/levels/par_file.h"

namespace sluice {

class MgrPar {
public:
    static constexpr std::string_view PAR_FILE = "dat/par.jsn";

    // Reads the par file (again); an error entry when it is missing or no par object.
    void init();
    // The optimal drag count of a level id; nothing (and, once per id, an error entry) when the
    // table has none. Reads the file first when init has not run.
    std::optional<int> getPar(int levelId);
    // Forgets the table, as before init.
    void reset();

private:
    std::optional<game::ParTable> table_;
    bool loaded_ = false;
    std::set<int> reported_;
};

inline MgrPar mgr_par;

}  // namespace sluice

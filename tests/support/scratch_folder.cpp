#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace sluice::testing {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view tag) {
    std::string pattern = (fs::temp_directory_path() / ("sluice-" + std::string(tag) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) {
        path_ = pattern;
    } else {
        ADD_FAILURE() << "cannot make a scratch folder " << pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    // A folder that a test left without permissions would keep its contents: give them back
    // on the way down (each folder before it is opened).
    std::error_code ec, ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

}  // namespace sluice::testing

// Where the writable areas are: documents and caches below --home (or the user's folders), and
// the temporary area below the caches, where nobody else can put anything.
#include "platform/files/file_areas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scratch_folder.h"

namespace sluice::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // A value of nullopt unsets the variable. The old value is copied into a string first, because
    // the pointer from getenv() may not survive the setenv() call.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    // A variable that was not set before is unset again, not left empty.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

bool isBelow(const fs::path& inner, const fs::path& outer) {
    // Works on the path text alone, so neither path has to exist. From /a/b, /a/b/c gives "c" and
    // counts as below, while /a/x gives "../x" and does not.
    const auto rel = inner.lexically_normal().lexically_relative(outer.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

TEST(FileAreas, TheTemporaryAreaIsAFolderOfTheGamesOwnBelowItsCaches) {
    sluice::testing::ScratchFolder dir{"areas"};
    // Cleared so that a value from the surrounding environment cannot affect the cases.
    const ScopedEnv noHome("SLUICE_HOME", std::nullopt);
    const ScopedEnv cacheHome("XDG_CACHE_HOME", (dir.path() / "xdg-cache").string());
    const ScopedEnv dataHome("XDG_DATA_HOME", (dir.path() / "xdg-data").string());
    struct Case {
        const char* what;
        std::optional<fs::path> home;
        fs::path caches;
    };
    const Case cases[] = {
        {"--home", dir.path() / "home", dir.path() / "home" / "caches"},
        {"the user's folders", std::nullopt, dir.path() / "xdg-cache" / "sluice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileAreaPaths paths = FileAreas::resolve(std::nullopt, c.home);
        EXPECT_EQ(paths.caches, c.caches);
        EXPECT_TRUE(isBelow(paths.temporary, paths.caches)) << paths.temporary;
        EXPECT_NE(paths.temporary, fs::temp_directory_path()) << "not the system's shared temporary folder";
        // resolve() has to create the folder, not just name it.
        ASSERT_TRUE(fs::is_directory(paths.temporary));
        // Keeps only the group and other bits: mode 0700 leaves none, while 0750 would leave 0050
        // and fail.
        EXPECT_EQ(fs::status(paths.temporary).permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none);
    }
}

}  // namespace
}  // namespace sluice::platform

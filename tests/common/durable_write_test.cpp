// Replacing a file durably: the content is swapped whole, failures leave the old file, and
// temporaries of killed writers do not pile up.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/durable_write.h"
#include "platform/files/file_areas.h"
#include "support/scratch_folder.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;

class DurableWrite : public ::testing::Test {
protected:
    void SetUp() override { dir_ = scratch_.path(); }

    std::vector<std::string> names(const std::string& folder = ".") const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_ / folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string read(const std::string& name) const {
        return platform::FileAreas::readFile(dir_ / name).value_or("<missing>");
    }
    void touch(const std::string& name) const { ASSERT_TRUE(platform::FileAreas::writeFile(dir_ / name, "x")); }

    // The id of a process that has ended and been reaped.
    static pid_t deadPid() {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return pid;
    }

    testing::ScratchFolder scratch_{"durable"};
    fs::path dir_;
};

TEST_F(DurableWrite, ReplacesTheWholeFileKeepsItsModeAndLeavesNoTemporary) {
    ASSERT_TRUE(writeFileDurably(dir_ / "a.jsn", std::string(10000, 'x')));
    ::chmod((dir_ / "a.jsn").c_str(), 0640);
    ASSERT_TRUE(writeFileDurably(dir_ / "a.jsn", "short"));
    EXPECT_EQ(read("a.jsn"), "short");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "a.jsn").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"a.jsn"});
}

TEST_F(DurableWrite, TemporariesOfKilledWritersGoOthersStay) {
    const std::string dead = std::to_string(deadPid());
    const std::string live = std::to_string(::getppid());
    touch(".a.jsn.tmp-" + dead + "-7");                         // killed writer of a.jsn: goes
    touch(".a.jsn.tmp-" + std::to_string(::getpid()) + "-99");  // an earlier process of this id: goes
    touch(".a.jsn.tmp-" + live + "-1");                         // a writer still running: stays
    touch(".b.jsn.tmp-" + dead + "-1");                         // another file's: stays until b.jsn is written
    touch(".a.jsn.tmp-notapid");                                // not ours: stays
    // Names that only start like a temporary may be anyone's files (a board saved under such
    // an id, say): only the exact form pid-counter goes.
    const std::vector<std::string> lookAlikes{".a.jsn.tmp-" + dead, ".a.jsn.tmp-" + dead + "-1.jsn",
                                              ".a.jsn.tmp-" + dead + "-", ".a.jsn.tmp-" + dead + "-1x",
                                              ".a.jsn.tmp-0" + dead + "-1", ".a.jsn.tmp-" + dead + "-01",
                                              ".a.jsn.tmp-" + dead + "--1", ".a.jsn.tmp-+" + dead + "-1"};
    for (const auto& name : lookAlikes) touch(name);
    ASSERT_TRUE(writeFileDurably(dir_ / "a.jsn", "{}"));
    std::vector<std::string> kept{".a.jsn.tmp-" + live + "-1", ".a.jsn.tmp-notapid", ".b.jsn.tmp-" + dead + "-1", "a.jsn"};
    kept.insert(kept.end(), lookAlikes.begin(), lookAlikes.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(), kept);
}

// A linked file is written through to its target, in the target's folder: the link stays, and
// the temporaries are made and cleaned up beside the target.
TEST_F(DurableWrite, ALinkIsWrittenThroughToItsTarget) {
    fs::create_directories(dir_ / "synced");
    ASSERT_TRUE(writeFileDurably(dir_ / "synced" / "a.jsn", "old"));
    fs::create_symlink("synced/a.jsn", dir_ / "hop.jsn");
    fs::create_symlink("hop.jsn", dir_ / "a.jsn");  // a chain, relative to the link's folder
    const std::string dead = std::to_string(deadPid());
    touch("synced/.a.jsn.tmp-" + dead + "-1");
    touch(".a.jsn.tmp-" + dead + "-1");  // beside the link: not where this write works

    ASSERT_TRUE(writeFileDurably(dir_ / "a.jsn", "new", FollowLinks::Yes));
    EXPECT_TRUE(fs::is_symlink(dir_ / "a.jsn"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "hop.jsn"));
    EXPECT_EQ(read("synced/a.jsn"), "new");
    EXPECT_EQ(names(), (std::vector<std::string>{".a.jsn.tmp-" + dead + "-1", "a.jsn", "hop.jsn", "synced"}));
    EXPECT_EQ(names("synced"), std::vector<std::string>{"a.jsn"});

    // A link to a file not made yet makes it; a loop of links is a failed write.
    fs::create_symlink("synced/later.jsn", dir_ / "later.jsn");
    ASSERT_TRUE(writeFileDurably(dir_ / "later.jsn", "made", FollowLinks::Yes));
    EXPECT_EQ(read("synced/later.jsn"), "made");
    fs::create_symlink("loop2", dir_ / "loop1");
    fs::create_symlink("loop1", dir_ / "loop2");
    EXPECT_FALSE(writeFileDurably(dir_ / "loop1", "x", FollowLinks::Yes));

    // Without asking, the link itself is replaced, as a rename does.
    ASSERT_TRUE(writeFileDurably(dir_ / "hop.jsn", "plain"));
    EXPECT_FALSE(fs::is_symlink(dir_ / "hop.jsn"));
    EXPECT_EQ(read("synced/a.jsn"), "new");
}

// A full disk, as a cap on the size of written files: the write fails part way, the old file
// stays whole and the partial temporary is gone. In a child, so the cap stays there.
TEST_F(DurableWrite, AFullDiskKeepsTheOldFileAndNoTemporary) {
    ASSERT_TRUE(writeFileDurably(dir_ / "a.jsn", "old"));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        ::_exit(writeFileDurably(dir_ / "a.jsn", std::string(100000, 'n')) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done";
    EXPECT_EQ(read("a.jsn"), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"a.jsn"});
}

}  // namespace
}  // namespace sluice

// Two copies of the real program on one documents folder: neither loses the other's progress.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/e2e/e2e_support.h"

namespace sluice::game::e2e {
namespace {

// Whether the process has ended, leaving it to be waited for.
bool hasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Everything a reader of the pipe gets until its writer closes it; stops early when the writer
// process ends without ever opening it.
std::string drainPipe(const fs::path& pipe, pid_t writer) {
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 && !text.empty()) break;  // the writer has closed it
        if (hasEnded(writer)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
    return text;
}

// Copy A starts first and has read the settings when copy B clears 1-2 and quits; then A clears
// 1-1. A's first step writes to a pipe that nobody reads until B is done, so the order holds
// however fast either copy runs.
TEST(TwoCopiesE2E, EachCopyClearsALevelInTurnAndBothClearsAreKept) {
    GameRun a("copy_a"), b("copy_b");
    const fs::path shared = a.file("shared");
    fs::create_directories(shared);
    a.programHome = b.programHome = shared;
    const fs::path pipe = a.file("hold");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    const auto clearLevel = [](int levelId) {
        return std::string(AFTER_START_SIGNAL) + solutionScript(levelId) + AFTER_CLEAR + "quit\n";
    };
    sluice::testing::Program first = a.start("dump " + pipe.string() + "\n" + clearLevel(1), "1-1");
    ASSERT_GT(first.pid(), 0);
    ASSERT_EQ(b.run(clearLevel(2), "1-2"), 0) << b.errors();
    const auto between = a.settings();
    ASSERT_TRUE(between);
    EXPECT_EQ(between->value("_2", Json()), Json(true)) << between->dump();
    EXPECT_FALSE(between->contains("_1")) << "copy A ran ahead";

    EXPECT_FALSE(drainPipe(pipe, first.pid()).empty());
    const auto ended = first.wait();
    ASSERT_EQ(ended.exitCode, 0) << ended.errors;

    const auto after = a.settings();
    ASSERT_TRUE(after);
    for (const char* key : {"_1", "_2"}) EXPECT_EQ(after->value(key, Json()), Json(true)) << key << " in " << after->dump();
    for (const char* key : {"1_rec", "2_rec"}) EXPECT_TRUE(after->contains(key)) << key << " in " << after->dump();
}

}  // namespace
}  // namespace sluice::game::e2e

// The settings file survives the process being killed at any moment: a child keeps changing one
// key while the parent kills it after a random delay, again and again in the same documents
// folder. After every kill settings.jsn decodes and holds the state before or after the last
// change the child began, and killed writes leave no growing heap of temporaries.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "core_test_env.h"

namespace sluice {
namespace {

using testing::CoreEnv;
namespace fs = std::filesystem;

constexpr int kRuns = 200;
constexpr int kMaxDelayMs = 20;
constexpr unsigned kSeed = 20260101;

// The one key the child changes; its length varies so the file grows and shrinks.
std::string stepValue(int step) { return std::to_string(step) + ":" + std::string(37 * (step % 50), 'w'); }

int stepOf(const Json& settings) {
    const auto it = settings.find("step");
    return it == settings.end() ? 0 : std::stoi(it->get<std::string>());
}

// A full game's progress, so every write spans several disk blocks.
Json progress() {
    Json p = Json::object();
    for (int id = 1; id <= 100; ++id) {
        p["_" + std::to_string(id)] = true;
        p[std::to_string(id) + "_rec"] = id % 60;
    }
    p["last_stage_page"] = 3;
    return p;
}

Json stateAt(int step) {
    Json s = progress();
    if (step > 0) s["step"] = stepValue(step);
    return s;
}

class SettingsKill : public CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        writeRes("dat/defsettings.jsn", R"({"Settings.Music":1})");
        writeDoc("settings.jsn", progress().dump());
    }

    std::vector<std::string> temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root_ / "documents")) {
            const std::string name = e.path().filename().string();
            if (name.rfind(".settings.jsn.tmp-", 0) == 0) out.push_back(name);
        }
        return out;
    }

    // Forks a child that loads the settings and changes "step" until it is killed; writes the
    // step it is about to save to the pipe first. The last step announced, or 0 for none (the
    // child died before its first change).
    static int runAndKill(int delayMs) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            mgr_settings.init();
            for (int step = stepOf(mgr_settings.settings()) + 1;; ++step) {
                if (::write(fds[1], &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
                mgr_settings.set("step", stepValue(step));
            }
        }
        ::close(fds[1]);
        // The delay runs from the child's first change, not from the fork: however slow the
        // start-up (a loaded machine, the sanitizers), the kill falls among the writes.
        int last = 0, step = 0;
        if (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        while (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
        ::close(fds[0]);
        return last;
    }
};

TEST_F(SettingsKill, EveryKillLeavesTheStateBeforeOrAfterTheLastChange) {
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMs);
    int step = 0;            // the step the file held after the previous run
    int runsWithChanges = 0;
    std::size_t mostTemporaries = 0;
    for (int run = 0; run < kRuns; ++run) {
        const int announced = runAndKill(delay(random));
        ASSERT_GE(announced, 0) << "no pipe";
        SCOPED_TRACE("run " + std::to_string(run) + ", last change begun: step " + std::to_string(announced));

        mgr_settings.load();
        ASSERT_TRUE(fs::exists(docPath("settings.jsn"))) << "settings.jsn is gone";
        const Json& held = mgr_settings.settings();
        if (announced == 0) {
            EXPECT_EQ(held, stateAt(step)) << "a run that changed nothing changed the file";
        } else {
            ++runsWithChanges;
            const bool before = held == stateAt(announced - 1), after = held == stateAt(announced);
            ASSERT_TRUE(before || after) << "settings.jsn holds neither state: " << held.dump().substr(0, 200);
        }
        ASSERT_EQ(errorLog(), "") << "the file did not decode and was set aside";
        step = stepOf(held);
        mostTemporaries = std::max(mostTemporaries, temporaries().size());
    }
    // Each save removes what the killed one before it left, so at most the last one's remains.
    EXPECT_LE(mostTemporaries, 1u);
    EXPECT_GT(runsWithChanges, kRuns / 2) << "most children were killed before they saved anything";
    mgr_settings.set("step", stepValue(step + 1));
    EXPECT_TRUE(temporaries().empty());
    std::printf("%d of %d runs were killed while changing settings; at most %zu temporary left\n", runsWithChanges,
                kRuns, mostTemporaries);
}

}  // namespace
}  // namespace sluice

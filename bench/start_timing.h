#pragma once
// Times a start of the program up to its first drawn frame: the program gets a pipe as
// --ready-fd and writes to it once that frame is drawn. Its exit is awaited, untimed, so the
// figure holds no shutdown (SDL's dummy audio driver alone sleeps tens of milliseconds there).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace sluice::bench {

// Milliseconds from the spawn to the first drawn frame; negative when the program failed, drew
// nothing or did not exit cleanly.
inline double msToFirstFrame(const std::string& program, std::vector<std::string> args) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
    args.insert(args.begin(), program);
    args.push_back("--ready-fd");
    args.push_back("3");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    char byte = 0;
    const bool drew = spawned && ::read(ready[0], &byte, 1) == 1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::close(ready[0]);
    int status = 0;
    const bool exited = spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return drew && exited ? ms : -1;
}

}  // namespace sluice::bench

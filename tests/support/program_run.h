#pragma once
// The one way a test runs a program (the game, a tool, a shell recipe): started with fork and
// exec from a prepared argument list (no shell between, so nothing needs quoting), its standard
// output and error kept in files, its end reported with the exit code and what it wrote.
//
//   const ProgramResult r = runProgram({SLUICE_BINARY, "--headless", "--script", script});
//   EXPECT_EQ(r.exitCode, 0) << r.errors;
//
//   Program game({SLUICE_BINARY, ...});  // in the background
//   ...
//   const ProgramResult killed = game.kill();

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace sluice::testing {

struct ProgramResult {
    int exitCode = -1;   // the exit code; -1 when it did not exit by itself (or never started)
    int signal = 0;      // the signal that ended it; 0 when it exited
    std::string output;  // what it wrote to standard output
    std::string errors;  // what it wrote to standard error (empty with errorsToOutput)
};

struct ProgramOptions {
    // NAME=VALUE entries, each in place of an inherited NAME.
    std::vector<std::string> env{};
    // A cap on the size of every file it writes, as a full disk would be (with SIGXFSZ
    // ignored, so writes fail instead of killing it).
    std::optional<rlim_t> fileSizeLimit{};
    // Standard error goes into the output, in the order written.
    bool errorsToOutput = false;
    // Where stdout.txt and stderr.txt are kept; a scratch folder of the program's own when empty.
    std::filesystem::path outputFolder{};
};

// A program running in the background; killed and waited for when the object goes.
class Program {
public:
    // argv[0] is the program: a path, or a name looked up in PATH.
    explicit Program(std::vector<std::string> argv, ProgramOptions options = {});
    ~Program();
    Program(Program&& other) noexcept;
    Program& operator=(Program&&) = delete;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The process id; not above 0 when it could not be started.
    pid_t pid() const { return pid_; }
    // Waits for its end.
    ProgramResult wait();
    // Ends it with SIGKILL and waits.
    ProgramResult kill();

private:
    std::string readOutput(const char* name) const;

    pid_t pid_ = -1;
    std::optional<ProgramResult> result_;
    bool errorsToOutput_ = false;
    std::unique_ptr<ScratchFolder> ownFolder_;
    std::filesystem::path folder_;
};

// Runs the program to its end.
ProgramResult runProgram(std::vector<std::string> argv, ProgramOptions options = {});

}  // namespace sluice::testing

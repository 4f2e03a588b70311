/*
 * Runs another program with its output sent to files, and reports how it ended and what it wrote.
 * The constructor prepares the arguments, environment and files, then forks; wait() reaps the
 * child, reads the files and keeps the result for later calls. kill() ends in wait() too, and the
 * destructor calls it for a child nobody waited for.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

extern char** environ;

namespace sluice::testing {

namespace {

// An entry without an equals sign is its own name, since substr then takes the whole string.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with the given entries in place of their names.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env = changes;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto same = [&](const std::string& change) { return nameOf(change) == nameOf(entry); };
        if (std::none_of(changes.begin(), changes.end(), same)) env.push_back(entry);
    }
    return env;
}

// The pointers lead into the strings, which must stay alive and unchanged until exec; the null at
// the end marks the end of the list.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Program::Program(std::vector<std::string> argv, ProgramOptions options) : errorsToOutput_(options.errorsToOutput) {
    if (argv.empty()) return;
    if (options.outputFolder.empty()) {
        ownFolder_ = std::make_unique<ScratchFolder>("run");
        folder_ = ownFolder_->path();
    } else {
        folder_ = options.outputFolder;
    }
    std::vector<std::string> env = environmentWith(options.env);
    std::vector<char*> argp = pointersTo(argv);
    std::vector<char*> envp = pointersTo(env);
    // Everything is prepared before fork: the child only makes calls that are safe there.
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const int out = ::open((folder_ / "stdout.txt").c_str(), flags, 0644);
    // Sharing one descriptor means sharing one file position, so the two streams follow each other
    // instead of overwriting.
    const int err = options.errorsToOutput ? out : ::open((folder_ / "stderr.txt").c_str(), flags, 0644);
    if (out >= 0 && err >= 0) pid_ = ::fork();
    // The child never leaves this block: if exec fails it ends with 127, and _exit skips the
    // parent's exit handlers and unflushed buffers.
    if (pid_ == 0) {
        // With SIGXFSZ ignored, which exec preserves, a write past the limit fails with an error
        // instead of killing the program.
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit cap{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &cap);
        }
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    if (out >= 0) ::close(out);
    if (err >= 0 && err != out) ::close(err);
}

Program::Program(Program&& other) noexcept
    : pid_(other.pid_),
      result_(std::move(other.result_)),
      errorsToOutput_(other.errorsToOutput_),
      ownFolder_(std::move(other.ownFolder_)),
      folder_(std::move(other.folder_)) {
    // The child now belongs to the new object, so the old one's destructor must not kill it.
    other.pid_ = -1;
}

Program::~Program() {
    if (pid_ > 0 && !result_) kill();
}

ProgramResult Program::wait() {
    // A child can be reaped just once, so later calls answer from the stored result.
    if (result_) return *result_;
    ProgramResult result;
    if (pid_ > 0) {
        int status = 0;
        // A signal caught by this process can interrupt the wait, which is then simply repeated.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    if (!folder_.empty()) {
        result.output = readOutput("stdout.txt");
        if (!errorsToOutput_) result.errors = readOutput("stderr.txt");
    }
    result_ = result;
    return result;
}

ProgramResult Program::kill() {
    // After reaping, the system may give the number to another process, so a finished child is not
    // signalled.
    if (pid_ > 0 && !result_) ::kill(pid_, SIGKILL);
    return wait();
}

std::string Program::readOutput(const char* name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty text.
    text << in.rdbuf();
    return text.str();
}

ProgramResult runProgram(std::vector<std::string> argv, ProgramOptions options) {
    return Program(std::move(argv), std::move(options)).wait();
}

}  // namespace sluice::testing

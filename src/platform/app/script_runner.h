#pragma once
// Runs script steps on the app's clock: each step happens on the first frame at or after its
// time; waits add to the script's own time, so frame rounding never accumulates.

#include <string>
#include <vector>

#include "platform/app/script.h"

namespace sluice::platform {

class App;

class ScriptRunner {
public:
    ScriptRunner(App& app, std::vector<ScriptStep> steps) : app_(app), steps_(std::move(steps)) {}

    // Runs every step due at clock time now. False once the script has ended, quit or failed.
    bool update(double now);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool quitRequested() const { return quit_; }

private:
    bool run(const ScriptStep& step, double now);
    bool fail(const ScriptStep& step, const std::string& why);

    App& app_;
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    double due_ = 0;
    bool started_ = false;
    bool dragging_ = false;
    double dragStart_ = 0;
    std::string error_;
    bool quit_ = false;
};

}  // namespace sluice::platform

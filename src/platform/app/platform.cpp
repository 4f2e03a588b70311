/*
 * Registers the process's current Platform and carries its application events and problem reports.
 * Events go to the listeners by rising id; problem texts go to the sink, or wait in a list until
 * one is set.
 */
#include "platform/app/platform.h"

#include <cassert>

namespace sluice::platform {
namespace {
Platform* gCurrent = nullptr;
}

Platform::Platform(FileAreas files, DeviceProfile device, bool headless)
    : files_(std::move(files)), device_(std::move(device)), headless_(headless),
      content_(computeContentArea(device_.screenWidth, device_.screenHeight)) {
    gCurrent = this;
}

Platform::~Platform() {
    // A newer Platform may have taken the place; its registration is left alone.
    if (gCurrent == this) gCurrent = nullptr;
}

const char* systemEventName(SystemEvent event) {
    switch (event) {
        case SystemEvent::Start: return "applicationStart";
        case SystemEvent::Exit: return "applicationExit";
        case SystemEvent::Suspend: return "applicationSuspend";
        case SystemEvent::Resume: break;
    }
    return "applicationResume";
}

uint64_t Platform::addSystemListener(SystemListener listener) {
    const uint64_t id = nextListener_++;
    systemListeners_[id] = std::move(listener);
    return id;
}

void Platform::removeSystemListener(uint64_t id) { systemListeners_.erase(id); }

void Platform::sendSystemEvent(SystemEvent event) {
    // A listener may add or remove listeners while it runs.
    auto listeners = systemListeners_;
    for (auto& [id, fn] : listeners) {
        // The copy keeps the loop valid. A listener removed during the event is skipped, and one
        // added hears the next event.
        if (fn && systemListeners_.count(id)) fn(event);
    }
}

void Platform::reportProblem(const std::string& text) {
    // A text counts as seen even while it waits, so repeats are dropped with or without a sink.
    if (!problemsSeen_.insert(text).second) return;
    if (problemSink_) problemSink_(text);
    else problemsWaiting_.push_back(text);
}

void Platform::setProblemSink(ProblemSink sink) {
    problemSink_ = std::move(sink);
    if (!problemSink_) return;
    // Moved out first, so the loop runs over its own list whatever the sink calls.
    auto waiting = std::move(problemsWaiting_);
    problemsWaiting_.clear();
    for (const auto& text : waiting) problemSink_(text);
}

Platform& current() {
    assert(gCurrent && "no Platform exists");
    return *gCurrent;
}

bool hasCurrent() { return gCurrent != nullptr; }

Web* currentWeb() { return gCurrent ? gCurrent->web() : nullptr; }

}  // namespace sluice::platform

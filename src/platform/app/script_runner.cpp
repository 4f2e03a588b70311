/*
 * Plays parsed steps in order against the running app, driven by calls to update with the clock's
 * time. The position in the list, the due time and any drag in progress are kept between calls.
 * One call runs step after step until it meets a time still to come, an unfinished drag, a failure
 * or a quit, so steps without a wait between them share a call. Each step is carried out by run,
 * which reports trouble through fail.
 */
#include "platform/app/script_runner.h"

#include "platform/alert/alert_manager.h"
#include "platform/app/app.h"
#include "platform/app/gamepads.h"
#include "platform/app/memory_use.h"
#include "platform/app/tree_dump.h"
#include "platform/audio/audio.h"
#include "platform/files/file_areas.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {

// The prefix keeps the message from ever being empty, and failed() relies on that. Returning false
// lets run pass the failure on in one statement.
bool ScriptRunner::fail(const ScriptStep& step, const std::string& why) {
    error_ = "line " + std::to_string(step.line) + ": " + why;
    return false;
}

bool ScriptRunner::update(double now) {
    // The script's time starts at the first call, not at clock zero; otherwise a script begun late
    // would find its first waits already over.
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    while (next_ < steps_.size() && !failed() && !quit_) {
        const ScriptStep& step = steps_[next_];
        if (dragging_) {
            // Moves spread over the drag's time, one per frame, then the release.
            TouchDispatcher& touches = app_.runtime().touches();
            // The small tolerance accepts a time missed only by rounding. The next due time is the
            // drag's nominal end, not now: a 100 ms drag begun at 1000 and released at 1112 leaves
            // due_ at 1100, so a following wait of 50 ends at 1150.
            if (now + 1e-9 >= dragStart_ + step.ms) {
                touches.touch(TouchPhase::Ended, step.x2, step.y2);
                dragging_ = false;
                due_ = dragStart_ + step.ms;
                ++next_;
                continue;
            }
            // The release test above has failed, so f stays below 1. A drag from x 0 to x 200 over
            // 100 ms is at f 0.25 and x 50 after 25 ms.
            const double f = step.ms > 0 ? (now - dragStart_) / step.ms : 1;
            touches.touch(TouchPhase::Moved, step.x1 + (step.x2 - step.x1) * f, step.y1 + (step.y2 - step.y1) * f);
            return true;
        }
        if (now + 1e-9 < due_) return true;
        if (!run(step, now)) return false;
        // next_ stays on the drag until its release, because the block above reads the drag's
        // points and time from that step.
        if (dragging_) return true;
        ++next_;
    }
    return !failed() && !quit_ && next_ < steps_.size();
}

bool ScriptRunner::run(const ScriptStep& s, double now) {
    Runtime& rt = app_.runtime();
    using K = ScriptStep::Kind;
    switch (s.kind) {
        case K::Wait:
            // Added to due_ and not to now: a wait of 50 due at 100 but reached at 112 still ends
            // at 150, not 162.
            due_ += s.ms;
            return true;
        case K::Touch:
            rt.touches().touch(s.phase, s.x1, s.y1);
            return true;
        case K::Tap:
            // Both phases are sent in the same call, so no update comes between them.
            rt.touches().touch(TouchPhase::Began, s.x1, s.y1);
            rt.touches().touch(TouchPhase::Ended, s.x1, s.y1);
            return true;
        case K::Drag:
            rt.touches().touch(TouchPhase::Began, s.x1, s.y1);
            dragging_ = true;
            dragStart_ = now;
            return true;
        case K::Press: {
            // Looked up when the step's turn comes and not tried again, so a script must wait
            // until the object is visible.
            DisplayObject* o = findVisibleById(rt, s.text);
            if (!o) return fail(s, "no visible object with id '" + s.text + "'");
            rt.touches().pressCentre(*o);
            return true;
        }
        case K::Type:
            rt.keyboard().typeText(s.text);
            return true;
        case K::Clipboard:
            app_.platform().clipboard().setText(s.text);
            return true;
        case K::Key:
            app_.pressKey(s.key);
            return true;
        case K::Hover:
            app_.pointerAt(s.x1, s.y1);
            return true;
        case K::Wheel:
            rt.touches().wheel(s.x1, s.y1, s.x2, s.y2);
            return true;
        case K::Pad: {
            std::string why;
            Gamepads& pads = app_.gamepads();
            bool ok = false;
            // When start() fails, attachVirtual is not called and why stays empty; the fallback
            // message below covers that case.
            if (s.text == "attach") ok = pads.start() && pads.attachVirtual(why);
            else if (s.text == "detach") ok = pads.detachVirtual(why);
            else if (s.text == "stick") ok = pads.setVirtualStick(s.x1, s.y1, why);
            else {
                // Tap stands for "press", the only action the parser lets through that is not
                // tested here or above.
                const auto press = s.text == "down" ? Gamepads::Press::Down : s.text == "up" ? Gamepads::Press::Up : Gamepads::Press::Tap;
                ok = pads.setVirtualButton(s.button, press, why);
            }
            if (!ok) return fail(s, why.empty() ? "game pads are not available" : why);
            return true;
        }
        case K::Alert:
            if (!rt.alerts().pressButton(s.number)) {
                // A false result has two causes, told apart by whether any alert is up.
                return fail(s, rt.alerts().count() == 0 ? "no alert is shown" : "the alert has no button " + std::to_string(s.number));
            }
            return true;
        case K::Suspend:
            app_.sendSystemEvent(SystemEvent::Suspend);
            return true;
        case K::Resume:
            app_.sendSystemEvent(SystemEvent::Resume);
            return true;
        case K::Screenshot:
            if (!app_.screenshot(s.text)) return fail(s, "cannot write screenshot '" + s.text + "'");
            return true;
        case K::Dump:
            if (!FileAreas::writeFile(s.text, dumpTree(rt).dump(2) + "\n")) return fail(s, "cannot write dump '" + s.text + "'");
            return true;
        case K::Memory: {
            // The clock is cut to whole milliseconds. Appending lets repeated steps build a series
            // in one file.
            const std::string line = std::to_string(static_cast<long long>(now)) + " " + describe(currentMemoryUse()) + "\n";
            if (!FileAreas::appendFile(s.text, line)) return fail(s, "cannot write memory figures to '" + s.text + "'");
            return true;
        }
        case K::Frames: {
            const std::string line = std::to_string(static_cast<long long>(now)) + " run=" + std::to_string(rt.framesRun()) +
                                     " drawn=" + std::to_string(app_.renderer().picturesDrawn()) + "\n";
            if (!FileAreas::appendFile(s.text, line)) return fail(s, "cannot write frame counts to '" + s.text + "'");
            return true;
        }
        case K::Listen:
            // Without an audio object the step succeeds at once.
            if (app_.audio() && !app_.audio()->waitForOutput(s.ms)) return fail(s, "the audio device mixed no output");
            return true;
        case K::Settle:
            rt.background().settle();
            return true;
        case K::Quit:
            // The flag ends the loop in update, so steps after a quit do not run.
            quit_ = true;
            app_.quit(0);
            return true;
    }
    return true;
}

}  // namespace sluice::platform

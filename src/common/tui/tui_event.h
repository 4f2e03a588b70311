#pragma once
// What a layout document's handler is told: the presses of its buttons, the touches and taps of
// its touchable nodes and the events of its scroll views, as one record type.

#include <functional>
#include <optional>

#include "platform/display/display_object.h"

namespace sluice {

enum class TuiEventSource { Button, Touch, Tap, Scroll };

struct TuiEvent {
    TuiEventSource source = TuiEventSource::Touch;
    // None for taps.
    std::optional<platform::TouchPhase> phase;
    // The layout object that reports (its id is the node's id).
    platform::DisplayObject* target = nullptr;
    double x = 0, y = 0;            // content coordinates
    double xStart = 0, yStart = 0;  // where the touch began
    int touchId = 0;
    int numTaps = 0;            // taps
    bool limitReached = false;  // scroll views: the content was held at an end

    // "began", "moved", "ended", "cancelled"; "" for taps.
    const char* phaseName() const { return phase ? platform::touchPhaseName(*phase) : ""; }
    bool is(platform::TouchPhase p) const { return phase && *phase == p; }
    // The touch as the engine describes it, e.g. to hand it over to a scroll view.
    platform::TouchEvent touch() const {
        return platform::TouchEvent{phase.value_or(platform::TouchPhase::Ended), x, y, xStart, yStart, touchId, target};
    }
};

// Answers true when it handled the event.
using TuiHandler = std::function<bool(const TuiEvent&)>;

}  // namespace sluice

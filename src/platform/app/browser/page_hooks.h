#pragma once
// What the page can read from the running game, as the desktop's automation reads it: the
// display tree (the `dump` step's JSON) and the time the recent frames took. The page's tests
// and its developer console use them through Module.sluice (src/platform/app/browser/page_hooks.js).

namespace sluice::platform {

// Notes how long one frame took to update and draw, in milliseconds.
void recordFrameTime(double ms);
// Forgets the frames recorded so far.
void resetFrameTimes();

}  // namespace sluice::platform

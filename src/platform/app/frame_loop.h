#pragma once
// The loop that drives a window run: on the desktop a loop that sleeps until the next frame
// (app/desktop/), in the browser the page's frame callback (app/browser/). The build picks one.

namespace sluice::platform {

class App;

// Calls app.windowPass until the run ends and returns the exit code. The browser's loop never
// returns: the page keeps running it, with app (and what main() holds) alive.
int runFrameLoop(App& app);

}  // namespace sluice::platform

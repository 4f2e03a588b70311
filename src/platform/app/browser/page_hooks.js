// Module.sluice: what the page and its tests can read from the running game (see page_hooks.h).
Module["sluice"] = {
  // The display tree as the desktop's `dump` step writes it (ids, types, texts, bounds in
  // content coordinates, visibility, alpha); null until the game has started.
  tree: function () {
    var text = Module["calledRun"] ? Module["_sluice_page_tree"]() : 0;
    return text ? JSON.parse(UTF8ToString(text)) : null;
  },
  // How long the recent frames took to update and draw: frames, kept, medianMs, p95Ms, maxMs.
  // With reset, the frames so far are forgotten after they are reported.
  frameTimes: function (reset) {
    var times = JSON.parse(UTF8ToString(Module["_sluice_page_frame_times"]()));
    if (reset) Module["_sluice_page_frame_times_reset"]();
    return times;
  },
};

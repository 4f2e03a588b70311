/*
 * Loads one layout document, puts it on the stage and then takes one of two ways. In a window it
 * hands over to the app's own loop and the output options go unused; headless it runs a single
 * frame and writes the files asked for.
 */
#include "game/tools/layout_viewer.h"

#include <cstdio>

#include "common/log/log.h"
#include "common/tui/mgr_tui.h"
#include "platform/app/app.h"
#include "platform/app/tree_dump.h"
#include "platform/files/file_areas.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

int runLayoutViewer(platform::App& app, const LayoutViewerOptions& options) {
    platform::Runtime& rt = app.runtime();
    // Presses and touches are only noted: the viewer shows a layout, it does not run a screen.
    platform::DisplayObject* root = mgr_tui.loadtui(options.document, [](const TuiEvent& e) {
        log.debug("layout viewer", e.target ? e.target->id : std::string(), e.phaseName());
        return true;
    });
    if (!root) {
        std::fprintf(stderr, "sluice: layout document %s cannot be built (see the error log)\n",
                     options.document.c_str());
        return 1;
    }
    rt.stage().insert(root);
    if (!app.options().headless) return app.run();

    // One frame at time 0 comes before either output, so both show the same moment.
    rt.runFrameAt(0);
    int code = 0;
    if (options.shot && !app.screenshot(*options.shot)) {
        std::fprintf(stderr, "sluice: cannot write the screenshot %s\n", options.shot->c_str());
        code = 1;
    }
    // Tried even when the screenshot failed; either failure makes the exit code 1. The replace
    // handler puts a substitute character for invalid UTF-8 in the tree's strings, where the
    // default would throw.
    if (options.dump && !platform::FileAreas::writeFile(*options.dump, platform::dumpTree(rt).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n")) {
        std::fprintf(stderr, "sluice: cannot write the dump %s\n", options.dump->c_str());
        code = 1;
    }
    return code;
}

}  // namespace sluice::game

// Layout documents through the layout loader: built, put on the stage, drawn, touched all over
// (buttons, touchable nodes and scroll views report to the handler), animated for a few frames,
// drawn again and taken down. The shipped documents lie beside the fuzzed one, so it may nest them.

#include <string>

#include "common/data/mgr_res.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "platform/bmfont/bitmap_fonts.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "support/fuzz_home.h"

using namespace sluice;

namespace {

constexpr const char* kDocument = "fuzz.tui";

// A finger down at each point of a coarse grid over the content area, dragged a little.
void touchAll(platform::Runtime& rt) {
    for (double y = 60; y < rt.contentHeight(); y += 180) {
        for (double x = 40; x < rt.contentWidth(); x += 140) {
            rt.touches().touch(platform::TouchPhase::Began, x, y);
            rt.touches().touch(platform::TouchPhase::Moved, x + 30, y + 50);
            rt.advance(platform::Runtime::kFrameMs);
            rt.touches().touch(platform::TouchPhase::Ended, x + 30, y + 50);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& home = fuzz::FuzzHome::instance();
    home.linkTestResources({"images", "fonts", "texture", "scn_game.tui", "scn_clear.tui", "scn_pause.tui",
                             "test_layout.tui", "test_nested.tui", "test_scroll.tui"});
    home.keepPictures({"images", "fonts"});
    home.runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& home = fuzz::FuzzHome::instance();
    platform::Runtime& rt = home.runtime();
    fuzz::FuzzHome::write(home.res(kDocument), fuzz::bytesOf(data, size));
    mgr_res.reset();  // the loader keeps parsed documents for the run; this input is a new one

    int reports = 0;
    platform::DisplayObject* root = mgr_tui.loadtui(kDocument, [&reports](const TuiEvent& e) {
        ++reports;
        if (e.target) (void)get_full_id(*e.target);
        return true;
    });
    if (root) {
        rt.stage().insert(root);
        for (const char* id : {"btnClose", "lblTitle", "layerGE", "unknow"}) {
            if (platform::DisplayObject* found = tui_all(*root, id)) {
                tui_setText(*found, "0123 text");
                tui_updateLayout(*found);
            }
        }
        home.render();
        touchAll(rt);
        rt.advance(500);
        home.render();
        tui_removeSelf(*root);
    }
    mgr_tui.reset();
    rt.advance(platform::Runtime::kFrameMs);
    home.clearWritableAreas();
    return 0;
}

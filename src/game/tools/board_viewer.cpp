/*
 * Renders a single level to an image file from the command line. boardViewerOptions checks the
 * flags first and reports the first bad one through error; runBoardViewer then builds the board,
 * runs the clock forward and takes the picture. The board's mode and style are set before init,
 * and the level is applied after it.
 */
#include "game/tools/board_viewer.h"

#include <cstdio>

#include "common/toolkit/sptools.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "platform/app/app.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

std::optional<BoardViewerOptions> boardViewerOptions(const platform::AppOptions& options, std::string& error) {
    BoardViewerOptions o;
    o.file = options.extraValue("--board").value_or("");
    o.shot = options.extraValue("--shot").value_or("");
    // An empty value counts the same as a missing flag.
    if (o.file.empty() || o.shot.empty()) {
        error = "--board FILE needs --shot OUT.png";
        return std::nullopt;
    }
    if (auto s = options.extraValue("--style")) {
        try {
            o.style = std::stoi(*s);
        } catch (...) {
            // Text that is no number, or one too big for an int, becomes 0 and so fails the range
            // check below with the same message.
            o.style = 0;
        }
        if (o.style < 1 || o.style > 6) {
            error = "bad --style value '" + *s + "' (1 to 6)";
            return std::nullopt;
        }
    }
    if (auto m = options.extraValue("--mode")) {
        if (*m != "play" && *m != "edit") {
            error = "bad --mode value '" + *m + "' (play or edit)";
            return std::nullopt;
        }
        o.editMode = *m == "edit";
    }
    // Only the presence of the flag matters; a value given with it is not looked at.
    o.water = options.extraValue("--water").has_value();
    return o;
}

int runBoardViewer(platform::App& app, const BoardViewerOptions& o) {
    platform::Runtime& rt = app.runtime();
    auto level = sptools.loadJsnfromFile(o.file);
    Board* board = gameengine.new_(&rt.stage());
    board->mode = o.editMode ? std::string(Constant::MAP_MODE_EDITMODE) : std::string(Constant::MAP_MODE_PLAYMODE);
    Board::setStyle(o.style);
    board->init();
    // The order matters: applyLevel is tried only once the file has loaded, so an empty result is
    // never dereferenced.
    if (!level || !board->applyLevel(*level)) {
        std::fprintf(stderr, "sluice: cannot read the level file %s\n", o.file.c_str());
        return 1;
    }
    board->updateMap();
    // Centres the board: a 500 wide board on 640 wide content gets x = 70.
    board->x = (rt.contentWidth() - board->getWidth()) / 2;
    board->y = (rt.contentHeight() - board->getHeight()) / 2;
    if (o.water) board->checkClear();
    // Advanced by the longest run plus one frame, so the picture shows the finished water and not
    // a moment on the way.
    rt.advance(WATER_RUN_MAX_MS + platform::Runtime::kFrameMs);  // the water's whole run
    if (!app.screenshot(o.shot)) {
        std::fprintf(stderr, "sluice: cannot write %s\n", o.shot.c_str());
        return 1;
    }
    board->uninit();
    return 0;
}

}  // namespace sluice::game

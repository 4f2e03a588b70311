// Level files into a board, the way the level play screen and the stage maker load them: read
// as a data file, drawn, every brick dragged about (which runs the movement range, the glide,
// the drop and the clear test), drawn again; and a board saved by the stage maker must read
// back as the same level.

#include <cstdio>
#include <cstdlib>

#include "common/data/mgr_res.h"
#include "game/board/board.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "rules/levels/level_file.h"
#include "support/fuzz_home.h"

using namespace sluice;
using namespace sluice::game;

namespace {

constexpr int kMaxDraggedBricks = 3;
constexpr int kGlideFrames = 8;

void drag(platform::Runtime& rt, GridPos from, int dx, int dy) {
    const PixelPos start = Board::getDisplayPosition(from.x, from.y);
    const PixelPos end = Board::getDisplayPosition(from.x + dx, from.y + dy);
    rt.touches().touch(platform::TouchPhase::Began, start.x, start.y);
    rt.touches().touch(platform::TouchPhase::Moved, end.x, end.y);
    for (int i = 0; i < kGlideFrames; ++i) rt.advance(platform::Runtime::kFrameMs);
    rt.touches().touch(platform::TouchPhase::Ended, end.x, end.y);
    rt.advance(platform::Runtime::kFrameMs);
}

void play(Board& board, platform::Runtime& rt) {
    board.updateMap();
    board.disabled = false;
    const std::vector<int> codes = board.grid().brickCodes();
    for (size_t i = 0; i < codes.size() && i < kMaxDraggedBricks; ++i) {
        for (const auto& [dx, dy] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-3, 0}, std::pair{0, -3}}) {
            const auto cells = board.grid().cellsOf(codes[i]);
            if (cells.empty() || board.disabled) break;  // cleared: the board takes no more touches
            drag(rt, cells.front(), dx, dy);
        }
    }
    board.checkClear();
}

void stageMakerRoundTrip(platform::Runtime& rt, std::string_view bytes) {
    auto& home = fuzz::FuzzHome::instance();
    fuzz::FuzzHome::write(home.documents("fuzz.jsn"), bytes);
    Board* board = gameengine.new_(&rt.stage());
    board->mode = "Edit Mode";
    board->init();
    if (board->load("fuzz")) {
        board->updateMap();
        if (!board->save("fuzz_saved")) {
            std::fprintf(stderr, "level_file_fuzz: the stage maker could not save a loaded board\n");
            std::abort();
        }
        const auto saved = readLevelFile(Board::boardFile("fuzz_saved"));
        if (!saved || levelToJson(*saved) != levelToJson(board->grid())) {
            std::fprintf(stderr, "level_file_fuzz: a saved board reads back as another level\n");
            std::abort();
        }
    }
    board->uninit();
    board->removeSelf();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& home = fuzz::FuzzHome::instance();
    home.linkTestResources({"images", "texture"});
    home.keepPictures({"images", "texture"});
    home.runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::bytesOf(data, size);
    auto& home = fuzz::FuzzHome::instance();
    platform::Runtime& rt = home.runtime();

    fuzz::FuzzHome::write(home.res("dat/levels/fuzz.jsn"), bytes);
    Board* board = gameengine.new_(&rt.stage());
    board->onEvent = [](const BoardNotice&) {};
    board->init();
    rt.advance(0);
    if (board->load("fuzz")) {
        play(*board, rt);
        home.render();
    }
    board->uninit();
    board->removeSelf();

    stageMakerRoundTrip(rt, bytes);
    home.clearWritableAreas();
    return 0;
}

// Loading, saving and clearing a board's level.

#include <system_error>

#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/toolkit/file_names.h"
#include "common/toolkit/sptools.h"
#include "game/board/board.h"
#include "platform/app/platform.h"
#include "rules/levels/level_file.h"

namespace sluice::game {
namespace {

// The stage maker's boards have a folder of their own, so that no id a player types can name
// one of the game's own files beside them (settings.jsn and its temporaries, the logs).
constexpr const char* BOARDS_FOLDER = "boards";

std::filesystem::path documentsFile(const std::string& name) {
    return platform::current().files().pathFor(platform::FileArea::Documents, name);
}

// An Edit Mode board is read from the boards folder, or else from where earlier versions saved
// boards: straight in the documents area.
std::filesystem::path boardToRead(const std::string& id) {
    const std::filesystem::path file = Board::boardFile(id);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return file;
    const std::filesystem::path earlier = documentsFile(id + ".jsn");
    return std::filesystem::exists(earlier, ec) ? earlier : file;
}

}  // namespace

std::filesystem::path Board::boardFile(const std::string& id) { return documentsFile(BOARDS_FOLDER) / (id + ".jsn"); }

std::optional<Json> Board::readLevel(const std::string& id) const {
    // The id may have been typed by a player and names a file: it must stay inside the boards
    // folder, or among the level files.
    if (!isPlainFileName(id)) {
        log.error("board.load refused the level id", id);
        return std::nullopt;
    }
    std::optional<Json> level;
    std::string where;
    if (editMode()) {
        where = boardToRead(id).string();
        level = sptools.loadJsnfromFile(where);
    } else {
        where = "dat/levels/" + id + ".jsn";
        level = mgr_res.readObjfromFile(where);
    }
    Grid scratch;
    if (!level || !applyLevelJson(scratch, *level)) {
        log.error("board.load cannot read the level file", where);
        return std::nullopt;
    }
    return level;
}

bool Board::load(const std::string& id) {
    const auto level = readLevel(id);
    return level && applyLevel(*level);
}

bool Board::loadFresh(const std::string& id) {
    const auto level = readLevel(id);
    if (!level) return false;
    clear();
    return applyLevel(*level);
}

bool Board::applyLevel(const Json& level) {
    finishSlide();
    if (!applyLevelJson(grid_, level)) return false;
    refreshLooks();
    clearWaters();
    notify(BoardNotice{NOTICE_LOADED, {}});
    return true;
}

bool Board::save(const std::string& id) const {
    if (!isPlainFileName(id)) {
        log.error("board.save refused the level id", id);
        return false;
    }
    const std::filesystem::path file = boardFile(id);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const Json level = levelToJson(grid_);
    if (!sptools.saveJsntoFile(file, level)) {
        log.error("board.save cannot write the level file", file.string());
        return false;
    }
    return true;
}

void Board::clear() {
    dropKeyHold();
    touchEnded();
    finishSlide();
    clearWaters();
    for (int cx = 1; cx <= Grid::COLUMNS; ++cx) {
        for (int cy = 1; cy <= Grid::ROWS; ++cy) setMapItem(cx, cy, MapCode(0));
    }
    setMapWidth(5);
    setMapHeight(5);
}

}  // namespace sluice::game

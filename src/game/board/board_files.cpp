// Loading, saving and clearing a board's level.

#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/toolkit/file_names.h"
#include "common/toolkit/sptools.h"
#include "game/board/board.h"
#include "platform/app/platform.h"
#include "rules/levels/level_file.h"

namespace sluice::game {
namespace {

std::filesystem::path documentsFile(const std::string& id) {
    return platform::current().files().pathFor(platform::FileArea::Documents, id + ".jsn");
}

}  // namespace

bool Board::load(const std::string& id) {
    // The id may have been typed by a player and names a file: it must stay inside the
    // documents area, or among the level files.
    if (!isPlainFileName(id)) {
        log.error("board.load refused the level id", id);
        return false;
    }
    std::optional<Json> level;
    std::string where;
    if (editMode()) {
        where = documentsFile(id).string();
        level = sptools.loadJsnfromFile(where);
    } else {
        where = "dat/levels/" + id + ".jsn";
        level = mgr_res.readObjfromFile(where);
    }
    if (!level || !applyLevel(*level)) {
        log.error("board.load cannot read the level file", where);
        return false;
    }
    return true;
}

bool Board::applyLevel(const Json& level) {
    if (!applyLevelJson(grid_, level)) return false;
    clearWaters();
    notify(BoardNotice{NOTICE_LOADED, {}});
    return true;
}

bool Board::save(const std::string& id) const {
    if (!isPlainFileName(id)) {
        log.error("board.save refused the level id", id);
        return false;
    }
    const Json level = levelToJson(grid_);
    if (!sptools.saveJsntoFile(documentsFile(id), level)) {
        log.error("board.save cannot write the level file", documentsFile(id).string());
        return false;
    }
    return true;
}

void Board::clear() {
    touchEnded();
    clearWaters();
    for (int cx = 1; cx <= Grid::COLUMNS; ++cx) {
        for (int cy = 1; cy <= Grid::ROWS; ++cy) setMapItem(cx, cy, MapCode(0));
    }
    setMapWidth(5);
    setMapHeight(5);
}

}  // namespace sluice::game

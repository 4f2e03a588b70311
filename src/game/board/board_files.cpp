// Loading, saving and clearing a board's level.

#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "common/toolkit/file_names.h"
#include "common/toolkit/sptools.h"
#include "game/board/board.h"
#include "platform/app/platform.h"

namespace sluice::game {
namespace {

std::filesystem::path documentsFile(const std::string& id) {
    return platform::current().files().pathFor(platform::FileArea::Documents, id + ".jsn");
}

}  // namespace

bool Board::load(const std::string& id) {
    std::optional<Json> level;
    std::string where;
    if (editMode()) {
        // The id was typed by a player and names a file: it must stay inside the documents area.
        if (!isPlainFileName(id)) {
            log.error("board.load refused the level id", id);
            return false;
        }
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
    const Json* columns = level.is_object() && level.contains("map") ? &level["map"] : nullptr;
    if (!columns || !columns->is_array()) return false;
    clearWaters();
    for (size_t cx = 0; cx < columns->size() && cx < static_cast<size_t>(Grid::COLUMNS); ++cx) {
        const Json& column = (*columns)[cx];
        if (!column.is_array()) continue;
        // Entries beyond the grid and null entries change nothing.
        for (size_t cy = 0; cy < column.size() && cy < static_cast<size_t>(Grid::ROWS); ++cy) {
            setMapItem(static_cast<int>(cx + 1), static_cast<int>(cy + 1), column[cy]);
        }
    }
    if (auto w = level.find("width"); w != level.end() && w->is_number()) setMapWidth(w->get<int>());
    if (auto h = level.find("height"); h != level.end() && h->is_number()) setMapHeight(h->get<int>());
    notify(BoardNotice{NOTICE_LOADED, {}});
    return true;
}

bool Board::save(const std::string& id) const {
    if (!isPlainFileName(id)) {
        log.error("board.save refused the level id", id);
        return false;
    }
    Json columns = Json::array();
    for (int cx = 1; cx <= Grid::COLUMNS; ++cx) {
        Json column = Json::array();
        for (int cy = 1; cy <= Grid::ROWS; ++cy) column.push_back(grid_.get(cx, cy).value_or(0));
        columns.push_back(std::move(column));
    }
    const Json level{{"width", getMapWidth()}, {"height", getMapHeight()}, {"map", std::move(columns)}};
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

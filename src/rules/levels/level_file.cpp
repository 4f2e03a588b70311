/*
 * Converts between a Grid and its JSON level object, in memory and on disk. Reading fills a fresh
 * grid through applyLevelJson and yields nothing if the file or the object fails; writing passes a
 * text built by hand to the durable writer. Both output forms walk all COLUMNS by ROWS cells, so
 * those outside the used width and height are written too.
 */
#include "rules/levels/level_file.h"

#include "base/data_file.h"
#include "base/durable_write.h"

namespace sluice::game {

bool applyLevelJson(Grid& grid, const Json& level) {
    if (!level.is_object()) return false;
    const auto map = level.find("map");
    if (map == level.end() || !map->is_array()) return false;
    int x = 0;
    for (const Json& column : *map) {
        ++x;
        // x has already advanced, so a column that is not an array is passed over without shifting
        // the rest: the third entry still lands at x = 3.
        if (!column.is_array()) continue;
        int y = 0;
        // y advances for unreadable codes as well, so later codes keep their rows. Nothing is
        // bounds-checked here; that is left to grid.set.
        for (const Json& code : column) grid.set(x, ++y, levelCodeOf(code));
    }
    const auto size = [&level](const char* key) -> std::optional<int> {
        const auto it = level.find(key);
        return it == level.end() ? std::nullopt : levelNumberOf(*it);
    };
    // A missing or unreadable size leaves the grid's own value in place.
    if (const auto w = size("width")) grid.setWidth(*w);
    if (const auto h = size("height")) grid.setHeight(*h);
    return true;
}

Json levelToJson(const Grid& grid) {
    Json map = Json::array();
    for (int x = 1; x <= Grid::COLUMNS; ++x) {
        Json column = Json::array();
        for (int y = 1; y <= Grid::ROWS; ++y) column.push_back(grid.get(x, y).value_or(RulesConstant::MAP_ITEM_NULL));
        map.push_back(std::move(column));
    }
    Json level = Json::object();
    level["width"] = grid.width();
    level["height"] = grid.height();
    level["map"] = std::move(map);
    return level;
}

std::string levelFileText(const Grid& grid) {
    std::string text = "{\n  \"width\": " + std::to_string(grid.width()) + ",\n  \"height\": " +
                       std::to_string(grid.height()) + ",\n  \"map\": [\n";
    for (int x = 1; x <= Grid::COLUMNS; ++x) {
        text += "    [";
        for (int y = 1; y <= Grid::ROWS; ++y) {
            if (y > 1) text += ", ";
            text += std::to_string(grid.get(x, y).value_or(RulesConstant::MAP_ITEM_NULL));
        }
        text += x < Grid::COLUMNS ? "],\n" : "]\n";
    }
    text += "  ]\n}\n";
    return text;
}

std::optional<Grid> readLevelFile(const std::filesystem::path& path) {
    const auto json = readDataFile(path, nullptr);
    if (!json) return std::nullopt;
    Grid grid;
    if (!applyLevelJson(grid, *json)) return std::nullopt;
    return grid;
}

bool writeLevelFile(const std::filesystem::path& path, const Grid& grid) {
    return writeFileDurably(path, levelFileText(grid));
}

}  // namespace sluice::game

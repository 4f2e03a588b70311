#pragma once
// Level files: one board as a JSON object with "width", "height" and "map", an array of columns
// (map[x - 1][y - 1] is the code of cell (x, y)). Files may be plain or scrambled data files.

#include <filesystem>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/stored_number.h"
#include "rules/board/grid.h"

namespace sluice::game {

// A whole number of a level file (a size, say), or a string holding one; nothing for null and
// anything else. Read as every stored number is.
inline std::optional<int> levelNumberOf(const Json& value) { return storedWholeNumber(value); }
// The code a level file gives for one cell: such a number that is a known code (isKnownCode);
// nothing for any other value.
inline std::optional<int> levelCodeOf(const Json& value) {
    const auto number = levelNumberOf(value);
    return number && isKnownCode(*number) ? number : std::nullopt;
}

// Stores the level object's codes and size into grid the way the board loads a level: every
// column and row the file has (entries beyond the grid and unreadable ones change nothing), then
// the width and height when present. False, and grid untouched, when level is not an object
// whose "map" is an array.
bool applyLevelJson(Grid& grid, const Json& level);

// The level object of grid: its used size and all 8 columns of 10 codes (0 where none is set).
Json levelToJson(const Grid& grid);
// levelToJson as readable text, one column per line, ending in a newline.
std::string levelFileText(const Grid& grid);

// A level file (plain or scrambled) read into a new grid; nothing when the file cannot be read,
// does not decode or is not a level object.
std::optional<Grid> readLevelFile(const std::filesystem::path& path);
// Writes levelFileText(grid) to path (replacing it as a whole); false on failure.
bool writeLevelFile(const std::filesystem::path& path, const Grid& grid);

}  // namespace sluice::game

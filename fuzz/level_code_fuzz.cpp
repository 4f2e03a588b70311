// Pasted level codes: any text is read or refused without a fault, and whatever reads as a board
// writes a code that reads back as the same board.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "rules/levels/level_code.h"

using namespace sluice::game;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = decodeLevelCode(text);
    const auto* grid = std::get_if<Grid>(&decoded);
    if (!grid) return 0;
    if (grid->width() < 1 || grid->width() > Grid::COLUMNS || grid->height() < 1 || grid->height() > Grid::ROWS) std::abort();
    const auto again = encodeLevelCode(*grid);
    const auto* code = std::get_if<std::string>(&again);
    if (!code || code->size() > LEVEL_CODE_MAX_LENGTH) std::abort();
    const auto back = decodeLevelCode(*code);
    const auto* same = std::get_if<Grid>(&back);
    if (!same || !(*same == *grid)) std::abort();
    return 0;
}

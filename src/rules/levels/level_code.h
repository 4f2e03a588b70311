#pragma once
// Level codes: one board as a short line of text to pass around (a chat, a forum post, a URL),
// "SL1-" followed by the board in base64url (no padding). Its bytes are the used width and
// height (one byte, the width in the high half), the codes of the used cells column by column,
// and a CRC-16 of the bytes before it, so a mistyped code is refused rather than read as
// another board. Cells beyond the used size are not part of a level and are not carried.
//
// A cell takes one byte: 0..100 as they are (empty, bricks, the door), 101 the path, 102..130
// the walls -1..-29; any other known code (101..999, which blocks like a wall) is 255 followed
// by the code in two bytes, high first.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "rules/board/grid.h"

namespace sluice::game {

inline constexpr std::string_view LEVEL_CODE_PREFIX = "SL";
inline constexpr int LEVEL_CODE_VERSION = 1;
// Longer than any code this version writes (a full board of escaped codes is 328 characters):
// text beyond this is refused before it is decoded.
inline constexpr std::size_t LEVEL_CODE_MAX_LENGTH = 400;

enum class LevelCodeError {
    NothingToShare,  // encoding: the board shows no cell (its width or height is below 1)
    Broken,          // not a level code, or one that was cut short or mistyped
    UnknownVersion,  // a level code of another version
    TooLong,         // more text than any level code holds
    Impossible,      // well formed, but its size or a code is none a board can hold
};

// The code of the board's used area; NothingToShare for a board that shows no cell. Absent
// codes in the used area are written as empty cells, which is how the board shows and plays them.
std::variant<std::string, LevelCodeError> encodeLevelCode(const Grid& grid);

// The board of a code: its used size, and its codes in the used cells (every other cell empty).
// Blanks and line breaks anywhere in the text are ignored, as a code pasted from a message may
// have them.
std::variant<Grid, LevelCodeError> decodeLevelCode(std::string_view text);

// The board as a code carries it: the used area's codes with absent ones empty, nothing beyond.
Grid levelCodeBoard(const Grid& grid);

}  // namespace sluice::game

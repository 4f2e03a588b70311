#pragma once
// Level ids as the stored files write them in their keys ("_12", "12_rec", a par entry "12").

#include <optional>
#include <string_view>

namespace sluice::game {

// Decimal digits without sign or leading zero, 1 to the number of levels in the game; nothing
// for any other text.
std::optional<int> levelIdOfText(std::string_view digits);

}  // namespace sluice::game

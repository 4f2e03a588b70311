#pragma once
// The stage maker's brick id prompt, shared by the maker and its item picker: it turns the typed
// text into a map code.

#include <functional>
#include <string>

namespace sluice::game {

inline constexpr const char* BRICK_PROMPT_TITLE = "Brick";
inline constexpr const char* BRICK_PROMPT_MSG = "Enter brick id pls.";
// Shown when the brick prompt gets text that is not a whole number.
inline constexpr const char* TIP_NOT_A_NUMBER = "Not a number";
// Shown when it gets a whole number that is no map code (below the last wall, above the path).
inline constexpr const char* TIP_UNKNOWN_ITEM = "No such item";

// Asks for a brick id. Typed text that the board stores as a code (a whole number that is a
// known code) goes to onBrick; any other text is refused with a tip and onBrick is not called.
bool askBrickId(std::function<void(int)> onBrick);

}  // namespace sluice::game

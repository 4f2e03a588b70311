#pragma once
// What a map item code is called where the player reads it: the stage maker's status line and
// the item picker's captions.

#include <string>

namespace sluice::game {

// The wall piece of a wall code -1..-29 in a few words ("Top edge", "Pillar"); "" for any
// other code.
std::string wallPieceName(int code);
// Any code: "Empty", "Path", "Door", "Brick 3", "Wall: Top edge", "Blocker 500".
std::string itemName(int code);

}  // namespace sluice::game

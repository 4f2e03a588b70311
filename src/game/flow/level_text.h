#pragma once
// Texts shared by the level play screen and its popups.

#include <string>

namespace sluice::game {

// "2 - 15" for stage 2, level 15.
std::string levelTitle(int stageIdx, int levelIdx);
// Whole seconds as minutes and seconds, "%02d:%02d"; hours are dropped and negative times read 00:00.
std::string timeText(long long seconds);

}  // namespace sluice::game

#pragma once
// Texts of the stage screen and the level picker.

#include <string>

namespace sluice::game {

// "Stage - 3" for stage 3.
std::string stageTitle(int stage);
// "7/20": cleared levels of a stage out of its LEVEL_COUNT.
std::string starsText(int stars);

}  // namespace sluice::game

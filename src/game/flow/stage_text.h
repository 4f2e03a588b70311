#pragma once
// Texts of the stage screen and the level picker.

#include <string>

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

// "Stage - 3" for stage 3.
std::string stageTitle(int stage);
// "7/20": cleared levels of a stage out of its LEVEL_COUNT.
std::string starsText(int stars);
// "57/100": a count out of a total.
std::string outOfText(int count, int total);

// Fills in a stage's counts where a layout shows them: lblStars with the cleared levels
// ("7/20") and lblPerfect with the perfect ones (its "{1}" becomes "3/20"). The stage page and
// the level picker both show them.
void showStageCounts(platform::DisplayObject& layout, int stage);

}  // namespace sluice::game

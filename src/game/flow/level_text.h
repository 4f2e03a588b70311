#pragma once
// Texts shared by the level play screen and its popups.

#include <string>

namespace sluice::game {

class LevelSession;

// "2 - 15" for stage 2, level 15.
std::string levelTitle(int stageIdx, int levelIdx);
// What is being played, for titles: the level's title, or TRIAL_TITLE for a stage maker board.
inline constexpr const char* TRIAL_TITLE = "Test";
std::string sessionTitle(const LevelSession& session);
// What the popups' way out of a trial is called: it leads back to the stage maker.
inline constexpr const char* TRIAL_BACK_LABEL = "Maker";
// Whole seconds as "mm:ss", and as "h:mm:ss" from one hour on; negative times read 00:00.
std::string timeText(long long seconds);

}  // namespace sluice::game

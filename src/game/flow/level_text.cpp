/*
 * Formats the numbers of play as short title and time texts, each built afresh from its arguments.
 */
#include "game/flow/level_text.h"

#include <cstdio>

#include "game/flow/level_session.h"

namespace sluice::game {

std::string levelTitle(int stageIdx, int levelIdx) {
    return std::to_string(stageIdx) + " - " + std::to_string(levelIdx);
}

std::string sessionTitle(const LevelSession& session) {
    return session.isTrial() ? TRIAL_TITLE : levelTitle(session.stage(), session.level());
}

std::string timeText(long long seconds) {
    if (seconds < 0) seconds = 0;
    // 3725 splits into 1 hour and 2 minutes with 5 seconds left and reads 1:02:05; 3599 has no
    // full hour and reads 59:59.
    const long long hours = seconds / 3600, minutes = (seconds % 3600) / 60;
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds % 60);
    }
    return text;
}

}  // namespace sluice::game

#include "game/flow/level_text.h"

#include <cstdio>

namespace sluice::game {

std::string levelTitle(int stageIdx, int levelIdx) {
    return std::to_string(stageIdx) + " - " + std::to_string(levelIdx);
}

std::string timeText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long minutes = (seconds % 3600) / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds % 60);
    return text;
}

}  // namespace sluice::game

#include "game/flow/stage_text.h"

#include "game/board/constant.h"

namespace sluice::game {

std::string stageTitle(int stage) { return "Stage - " + std::to_string(stage); }

std::string starsText(int stars) { return std::to_string(stars) + "/" + std::to_string(Constant::LEVEL_COUNT); }

}  // namespace sluice::game

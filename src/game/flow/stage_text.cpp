/*
 * Builds the stage title and count texts, and writes a stage's two counts into whichever of their
 * labels a layout has; a missing label is skipped.
 */
#include "game/flow/stage_text.h"

#include "common/tui/layout_object.h"
#include "common/widgets/ui_label.h"
#include "game/board/constant.h"
#include "game/progress/mgr_game.h"

namespace sluice::game {

std::string stageTitle(int stage) { return "Stage - " + std::to_string(stage); }

std::string starsText(int stars) { return outOfText(stars, Constant::LEVEL_COUNT); }

std::string outOfText(int count, int total) { return std::to_string(count) + "/" + std::to_string(total); }

void showStageCounts(platform::DisplayObject& layout, int stage) {
    if (auto* stars = tui_all(layout, "lblStars")) tui_setText(*stars, starsText(mgr_game.getStageStarsCount(stage)));
    if (auto* perfect = tui_all(layout, "lblPerfect")) {
        // Passed as a parameter, so the label's own wording around the count stays.
        tui_setTextParams(*perfect, textParams(starsText(mgr_game.getStagePerfectCount(stage))));
    }
}

}  // namespace sluice::game

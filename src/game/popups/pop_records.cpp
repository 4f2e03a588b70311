/*
 * Fills a table of stage rows and a line of totals from one snapshot of the records, so rows and
 * totals agree. onBuilt builds the rows from a second layout, one per stage, and the static text
 * helpers give rows and totals the same wording. After that the popup only waits for its close
 * button.
 */
#include "game/popups/pop_records.h"

#include "common/audio/mgr_audio.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "common/widgets/ui_label.h"
#include "game/flow/level_text.h"
#include "game/flow/stage_text.h"
#include "game/progress/records.h"

namespace sluice::game {

namespace {

// Each stage's row sits this far below the one before.
constexpr double ROW_PITCH = 80;

void setText(platform::DisplayObject& layout, const char* id, const std::string& text) {
    if (auto* label = tui_all(layout, id)) tui_setText(*label, text);
}

}  // namespace

// Decided by the number of timed levels, not by the seconds, so "--:--" means that no level has a
// time yet.
std::string PopRecords::bestTimesText(long long seconds, int timedLevels) {
    return timedLevels > 0 ? timeText(seconds) : "--:--";
}

// Zero or less gives the all-cleared text with the game's level count, exactly 1 the singular and
// anything above it the plural.
std::string PopRecords::notClearedText(int notCleared) {
    if (notCleared <= 0) return mgr_lang.getString("pop_records_all_cleared", Constant::GAME_LEVEL_COUNT);
    return mgr_lang.getString(notCleared == 1 ? "pop_records_not_cleared_one" : "pop_records_not_cleared", notCleared);
}

void PopRecords::onBuilt() {
    const GameRecords records = gameRecords();
    auto* rows = dynamic_cast<platform::Group*>(tui_all(*root(), "layerStages"));
    if (!rows) {
        // Only the rows depend on this group; the totals below are written either way.
        log.error("pop_records: layerStages is missing from scn_records.tui");
    } else {
        for (int stage = 1; stage <= Constant::STAGE_COUNT; ++stage) {
            // Stages count from 1 and the array from 0, so stage 1 reads entry 0.
            buildStageRow(*rows, stage, records.stages[static_cast<size_t>(stage - 1)]);
        }
    }
    setText(*root(), "lblStarsTotal", outOfText(records.total.stars, Constant::GAME_LEVEL_COUNT));
    setText(*root(), "lblPerfectTotal", outOfText(records.total.perfect, Constant::GAME_LEVEL_COUNT));
    setText(*root(), "lblTimeTotal", bestTimesText(records.total.bestTimes, records.total.timedLevels));
    setText(*root(), "lblNotCleared", notClearedText(records.notCleared()));
}

void PopRecords::buildStageRow(platform::Group& into, int stage, const StageRecords& records) {
    platform::DisplayObject* row = mgr_tui.loadtui("itm_records_stage.tui");
    // A row that cannot be built is logged and left out. The others keep their places, since each
    // position comes from the stage number and not from the rows built so far.
    if (!row) {
        log.error("pop_records: the layout itm_records_stage.tui cannot be built");
        return;
    }
    into.insert(row);
    // Stage 1 sits at the top of the group at 0, stage 3 at 160.
    row->y = (stage - 1) * ROW_PITCH;
    // Every other row on a stripe, so the eye keeps to its row.
    if (auto* stripe = tui_all(*row, "sprStripe")) stripe->isVisible = stage % 2 == 1;
    // The number goes in as a parameter of the label's text, so the wording around it stays with
    // the layout.
    if (auto* name = tui_all(*row, "lblStage")) tui_setTextParams(*name, textParams(std::to_string(stage)));
    setText(*row, "lblStars", starsText(records.stars));
    setText(*row, "lblPerfect", starsText(records.perfect));
    setText(*row, "lblTime", bestTimesText(records.bestTimes, records.timedLevels));
}

bool PopRecords::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target || closing_) return true;
    if (e.target->id == "btnClose") {
        mgr_audio.playSound("click");
        // A refused hide leaves closing_ false, so the button stays usable; once accepted, later
        // presses do nothing.
        closing_ = mgr_popup.hide(*this, {.time = 300, .effect = "fromTop"});
    }
    return true;
}

}  // namespace sluice::game

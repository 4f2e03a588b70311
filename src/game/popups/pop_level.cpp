/*
 * Builds one item for each level of a stage and turns a press on one into a change of screen.
 * onOpen settles stage_ before onBuilt reads it for the title, the star count and the items.
 * items_ ties each item's root to its level number, which is how onButton learns the level, as the
 * level buttons share the id btnLevel.
 */
#include "game/popups/pop_level.h"

#include <algorithm>

#include "common/audio/mgr_audio.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/flow/change_screen.h"
#include "game/flow/screen_names.h"
#include "game/flow/stage_text.h"
#include "game/progress/mgr_game.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace sluice::game {

// Row and column count from 1: level 4 ends row 1 and level 5 opens row 2. Level 6 is row 2,
// column 2, so an item of 100 by 100 goes to x = 2 * 114 - 80 = 148 and y = 2 * 120 + 110 = 350.
platform::Vec2 levelItemPosition(int level, double itemWidth, double itemHeight) {
    const int row = (level - 1) / LEVEL_COLUMNS + 1;
    const int column = (level - 1) % LEVEL_COLUMNS + 1;
    return {column * (itemWidth + 14) - 80, row * (itemHeight + 20) + 110};
}

void PopLevel::onOpen(const std::any& params) {
    // A stage outside the range is moved to the nearest valid one, and parameters of another type
    // leave stage 1.
    if (const auto* p = std::any_cast<LevelPickerParams>(&params)) stage_ = std::clamp(p->stage, 1, Constant::STAGE_COUNT);
}

void PopLevel::onBuilt() {
    if (auto* title = tui_all(*root(), "lblStage")) tui_setText(*title, stageTitle(stage_));
    if (auto* stars = tui_all(*root(), "lblStars")) tui_setText(*stars, starsText(mgr_game.getStageStarsCount(stage_)));

    auto* levels = dynamic_cast<platform::Group*>(tui_all(*root(), "sprLevelBg"));
    // Without the group there is nowhere to put the items, but the title and the star count are
    // already in place.
    if (!levels) {
        log.error("pop_level: sprLevelBg is missing from scn_level.tui");
        return;
    }
    for (int level = 1; level <= Constant::LEVEL_COUNT; ++level) buildItem(*levels, level);
}

void PopLevel::buildItem(platform::Group& into, int level) {
    // Each item is a layout of its own, so it is given a handler that leads back to the popup's
    // onButton.
    platform::DisplayObject* item = mgr_tui.loadtui("itm_level.tui", [this](const TuiEvent& e) { return onButton(e); });
    if (!item) {
        log.error("pop_level: the layout itm_level.tui cannot be built");
        return;
    }
    // Recorded under its level so that a press can be traced back from the item's root to the
    // number.
    items_.set(level, item);
    into.insert(item);
    const LayoutBox size = layoutOwnBox(*item);
    const platform::Vec2 at = levelItemPosition(level, size.width, size.height);
    item->x = at.x;
    item->y = at.y;
    if (auto* number = tui_all(*item, "lblLevel")) tui_setText(*number, std::to_string(level));
    const bool cleared = mgr_game.isClear(stage_, level);
    if (auto* star = tui_all(*item, "sprStar")) star->isVisible = cleared;
    if (auto* gray = tui_all(*item, "sprStar_gray")) gray->isVisible = !cleared;
}

bool PopLevel::onButton(const TuiEvent& e) {
    if (!e.is(platform::TouchPhase::Ended) || !e.target || leaving_) return true;
    const std::string& id = e.target->id;
    if (id == "btnBack") {
        mgr_audio.playSound("click");
        if (mgr_popup.hide(*this, {.time = CLOSE_MS, .effect = "fromTop"})) leaving_ = true;
    } else if (id == "btnLevel") {
        // The button's parent is the item's root, the object stored in items_. A parent that is
        // not among them gives 0 and the press is dropped, as levels start at 1.
        const int level = items_.numberOf(e.target->parent());
        if (!level) return true;
        mgr_audio.playSound("click");
        // The screen changes only when the picker agreed to close; after a refusal nothing has
        // changed and the level can be pressed again.
        if (!mgr_popup.hide(*this, {.time = CLOSE_MS, .effect = "fade"})) return true;
        leaving_ = true;
        changeScreen("pop_level", SCN_GAME, {.params = GameSceneParams{.stageIdx = stage_, .levelIdx = level}});
    }
    return true;
}

}  // namespace sluice::game

/*
 * Swaps a layout's backdrop for the season picture without keeping any state of its own: the
 * picture laid before is found again by its id among the backdrop's siblings. The layout's
 * backdrop is hidden, not removed, because its place and scale are read on each call.
 */
#include "game/screens/season_backdrop.h"

#include "common/data/mgr_res.h"
#include "common/tui/layout_object.h"
#include "game/board/board.h"
#include "game/board/season_art.h"
#include "platform/display/group.h"
#include "platform/display/image.h"

namespace sluice::game {

namespace {
constexpr const char* SEASON_ID = "sprSeasonBg";
}

void showSeasonBackdrop(platform::DisplayObject& root) {
    platform::DisplayObject* layoutBg = tui_all(root, "sprBg");
    platform::Group* parent = layoutBg ? layoutBg->parent() : nullptr;
    if (!parent) return;
    if (platform::DisplayObject* old = tui_all(*parent, SEASON_ID)) old->removeSelf();
    // An earlier call may have hidden it; season 1 and a failed load both rely on it showing
    // again.
    layoutBg->isVisible = true;
    if (seasonOf(Board::style()) == 1) return;

    platform::Image* season = mgr_res.newImage(ImageRef(seasonBackdrop(Board::style())), parent);
    if (!season) return;  // the layout's own picture stays
    season->id = SEASON_ID;
    season->x = layoutBg->x;
    season->y = layoutBg->y;
    season->xScale = layoutBg->xScale;
    season->yScale = layoutBg->yScale;
    season->setAnchorPoint(layoutBg->anchorPoint().x, layoutBg->anchorPoint().y);
    // The index is taken after the old picture has gone. With sprBg at 0 the season goes to 1,
    // beneath whatever the layout stacks above.
    if (const auto at = parent->indexOf(layoutBg)) parent->insert(*at + 1, season);
    layoutBg->isVisible = false;
}

}  // namespace sluice::game

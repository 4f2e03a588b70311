#pragma once
// The ground around a screen's board, in the season of the board's style.

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

// Lays the current style's season picture over the layout's backdrop "sprBg" (in its place in
// the stacking order, with its position and scale); the meadow shows the layout's own. Called
// again, it replaces the picture it laid before. Nothing happens without an sprBg.
void showSeasonBackdrop(platform::DisplayObject& root);

}  // namespace sluice::game

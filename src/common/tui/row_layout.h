#pragma once
// Rows of layout elements of which only some are shown.

#include <vector>

#include "platform/display/display_object.h"

namespace sluice {

// Places the shown elements side by side with the spacing of the row's first two slots, centred
// where the whole row is centred, so a row with gaps closes up around its middle. slots are the
// row in layout order (at least two for a spacing); shown are those to place, in order. Nothing
// moves without a spacing or with nothing to show.
void closeUpRow(const std::vector<platform::DisplayObject*>& slots, const std::vector<platform::DisplayObject*>& shown);

// Spreads the shown elements evenly from the first slot's place to the last slot's, so the row
// keeps its ends whatever is shown (one shown element goes to the middle). Nothing moves with
// fewer than two slots or nothing to show.
void spreadRow(const std::vector<platform::DisplayObject*>& slots, const std::vector<platform::DisplayObject*>& shown);

}  // namespace sluice

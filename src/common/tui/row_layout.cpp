/*
 * Sets only the x of the shown elements, working from the x of the slots. Both functions finish
 * reading the slots before moving anything, as the two lists may share objects.
 */
#include "common/tui/row_layout.h"

namespace sluice {

void closeUpRow(const std::vector<platform::DisplayObject*>& slots, const std::vector<platform::DisplayObject*>& shown) {
    if (slots.size() < 2 || shown.empty()) return;
    const double spacing = slots[1]->x - slots[0]->x;
    const double centre = (slots.front()->x + slots.back()->x) / 2;
    // Slots at 0, 100, 200 and 300 with two shown: centre 150, first 100, so they land on 100 and
    // 200.
    const double first = centre - spacing * static_cast<double>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i) shown[i]->x = first + spacing * static_cast<double>(i);
}

void spreadRow(const std::vector<platform::DisplayObject*>& slots, const std::vector<platform::DisplayObject*>& shown) {
    if (slots.size() < 2 || shown.empty()) return;
    const double left = slots.front()->x, right = slots.back()->x;
    // Handled apart because the step below would divide by zero.
    if (shown.size() == 1) {
        shown.front()->x = (left + right) / 2;
        return;
    }
    const double step = (right - left) / static_cast<double>(shown.size() - 1);
    for (size_t i = 0; i < shown.size(); ++i) shown[i]->x = left + step * static_cast<double>(i);
}

}  // namespace sluice

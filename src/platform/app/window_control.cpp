/*
 * Decides how much of a remembered window placement the given screens can still hold.
 */
#include "platform/app/window_control.h"

namespace sluice::platform {

PlacementFit placementFit(const WindowPlacement& p, const std::vector<ScreenArea>& screens) {
    PlacementFit fit;
    if (p.width <= 0 || p.height <= 0) return fit;
    for (const ScreenArea& s : screens) {
        if (p.width <= s.usableWidth && p.height <= s.usableHeight) fit.size = true;
        if (p.x >= s.x && p.y >= s.y && p.x + p.width <= s.x + s.width && p.y + p.height <= s.y + s.height) {
            fit.position = true;
        }
    }
    // The two tests may be met by different screens, but a position is dropped when no screen can
    // take the size.
    fit.position = fit.position && fit.size;
    return fit;
}

}  // namespace sluice::platform

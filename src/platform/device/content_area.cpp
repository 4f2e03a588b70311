/*
 * Turns a device screen in pixels into a logical layout size, then works out the scale and offsets
 * that place that layout in a window.
 */
#include "platform/device/content_area.h"

#include <algorithm>
#include <cmath>

namespace sluice::platform {

ContentArea computeContentArea(double pw, double ph) {
    // The clamp constant is 1.3333, not four thirds: ratios are compared against it exactly.
    constexpr double kMinRatio = 1.3333;
    constexpr double kMaxRatio = 1.775;
    double r = ph / pw;
    double w = pw;
    double h = ph;
    if (r < kMinRatio) {
        r = kMinRatio;
        w = h / r;
    } else if (r > kMaxRatio) {
        r = kMaxRatio;
        h = w * r;
    }
    // From here the other side is rebuilt from the clamped ratio and rounded to a whole unit: 1536
    // by 2048 becomes 852 by 1136, then the width bound makes it 768 by 1024.
    if (h > 1136) {
        h = 1136;
        w = std::floor(0.5 + h / r);
    } else if (h < 960) {
        h = 960;
        w = std::floor(0.5 + h / r);
    }
    if (w > 768) {
        w = 768;
        h = std::floor(0.5 + w * r);
    } else if (w < 640) {
        w = 640;
        h = std::floor(0.5 + w * r);
    }
    return {w, h};
}

Letterbox fitContent(const ContentArea& content, double pw, double ph) {
    Letterbox box;
    if (content.width <= 0 || content.height <= 0) return box;
    // The smaller ratio lets both sides fit: 640 by 960 in 1280 by 2272 gives scale 2 and offsetY
    // 176.
    box.scale = std::min(pw / content.width, ph / content.height);
    box.offsetX = (pw - content.width * box.scale) / 2;
    box.offsetY = (ph - content.height * box.scale) / 2;
    return box;
}

}  // namespace sluice::platform

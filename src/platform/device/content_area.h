#pragma once
// The logical screen every layout is drawn in, derived from the device screen in pixels.

namespace sluice::platform {

struct ContentArea {
    double width = 640;
    double height = 960;
};

// The content area for a device screen of pw by ph pixels: the aspect ratio clamped to
// 1.3333..1.775, then the height to 960..1136, then the width to 640..768, each bound applied
// once and in this order (a later bound may undo an earlier one).
ContentArea computeContentArea(double pw, double ph);

// How the content area maps into a window or screen of pw by ph pixels: uniform scale, centred,
// with bars where the aspect ratios differ.
struct Letterbox {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
};
Letterbox fitContent(const ContentArea& content, double pw, double ph);

}  // namespace sluice::platform

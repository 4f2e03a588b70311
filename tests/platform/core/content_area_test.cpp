#include "platform/device/content_area.h"

#include <gtest/gtest.h>

namespace sluice::platform {
namespace {

struct AreaCase {
    double pw, ph;
    double width, height;
};

TEST(ContentArea, ClampsRatioThenHeightThenWidth) {
    const AreaCase cases[] = {
        {320, 480, 640, 960},     // small 2:3 grows to the minimum height
        {640, 1136, 640, 1136},   // the tallest ratio, already in range
        {768, 1024, 768, 1024},   // 3:4 sits just inside the ratio bound
        {1536, 2048, 768, 1024},  // capped height, then the capped width restores 3:4
        {1080, 1920, 640, 1136},  // 16:9 is clamped to the maximum ratio
        {720, 1280, 640, 1136},
        {480, 800, 640, 1067},    // width raised last, height rounded to the nearest unit
        {1200, 1920, 710, 1136},
        {600, 1024, 640, 1092},
        {800, 1000, 1000 / 1.3333, 1000},  // wider than 3:4: the ratio bound gives a fractional width
    };
    for (const auto& c : cases) {
        const ContentArea a = computeContentArea(c.pw, c.ph);
        EXPECT_NEAR(a.width, c.width, 1e-9) << c.pw << "x" << c.ph;
        EXPECT_NEAR(a.height, c.height, 1e-9) << c.pw << "x" << c.ph;
    }
    EXPECT_NEAR(computeContentArea(800, 1000).width, 750.01875, 1e-5);
}

TEST(ContentArea, FitsUniformlyAndCentredWithBars) {
    struct FitCase {
        double pw, ph;
        double scale, offsetX, offsetY;
    };
    const FitCase cases[] = {
        {640, 960, 1, 0, 0},
        {800, 960, 1, 80, 0},      // bars left and right
        {320, 600, 0.5, 0, 60},    // half size, bars above and below
        {1280, 1920, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const Letterbox box = fitContent(ContentArea{640, 960}, c.pw, c.ph);
        EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(box.offsetX, c.offsetX) << c.pw << "x" << c.ph;
        EXPECT_DOUBLE_EQ(box.offsetY, c.offsetY) << c.pw << "x" << c.ph;
    }
    // An empty content area maps to nothing rather than dividing by zero.
    const Letterbox none = fitContent(ContentArea{0, 0}, 640, 960);
    EXPECT_DOUBLE_EQ(none.scale, 1);
}

}  // namespace
}  // namespace sluice::platform

#include "common/toolkit/fps.h"

#include <gtest/gtest.h>

#include "game/app/startup.h"
#include "platform/display/text.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

// The overlay is process-wide: every test starts with none and takes its own down.
class FrameRateOverlay : public ::testing::Test {
protected:
    void SetUp() override { game::resetServicesForTests(); }
    void TearDown() override { game::resetServicesForTests(); }

    platform::Runtime rt{platform::RuntimeOptions{640, 960}};
};

TEST_F(FrameRateOverlay, IsMadeOnceAboveTheScreensWithItsTexts) {
    PerformanceOutput& first = fps.new_();
    platform::Group* group = first.group;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(&fps.new_(), &first);
    EXPECT_EQ(fps.group, group);
    EXPECT_EQ(group->parent(), &rt.overlay());
    EXPECT_EQ(group->x, 320);
    EXPECT_EQ(first.memory->text(), "0/10");
    EXPECT_EQ(first.framerate->text(), "0");
    rt.advance(100);
    EXPECT_EQ(first.framerate->text().rfind("FPS: ", 0), 0u);
    EXPECT_EQ(first.memory->text().rfind("Mem: ", 0), 0u);
}

TEST_F(FrameRateOverlay, FirstSlowFrameStaysTheMinimumForThirtyFrames) {
    fps.new_();
    fps.onFrame(500);  // the first frame measures from the start: 2 frames a second
    double t = 500;
    for (int i = 0; i < 29; ++i) fps.onFrame(t += 25);
    EXPECT_EQ(fps.lowest(), 2);
    EXPECT_EQ(fps.framerate->text(), "FPS: 40(min: 2)");
    fps.onFrame(t += 25);  // the 31st sample overwrites the first
    EXPECT_EQ(fps.lowest(), 40);
    fps.onFrame(t);  // no time passed at all: the rate is capped, not infinite
    EXPECT_EQ(fps.framerate->text(), "FPS: 10000(min: 40)");
}

}  // namespace
}  // namespace sluice

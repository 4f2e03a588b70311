// Frames with and without work: what keeps frames coming, when the next work falls due, and that
// skipping the frames without work changes nothing anyone can see.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core_test_support.h"
#include "platform/display/group.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"
#include "platform/display/sprite.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"

namespace sluice::platform {
namespace {

constexpr double kFrame = Runtime::kFrameMs;

class IdleFrames : public ::testing::Test {
protected:
    Runtime rt{RuntimeOptions{640, 960}};
    Group& root = *rt.stage().add<Group>();
    Rect* box = root.add<Rect>(10, 10);
};

TEST_F(IdleFrames, NothingOnTheClockMeansNoWork) {
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));
    EXPECT_TRUE(std::isinf(rt.nextWorkTime()));
    rt.advance(1000);
    EXPECT_TRUE(std::isinf(rt.nextWorkTime()));
}

TEST_F(IdleFrames, TimersAndWaitingTweensFallDueLater) {
    rt.performWithDelay(500, [] {});
    EXPECT_FALSE(rt.hasWorkAt(400));
    EXPECT_TRUE(rt.hasWorkAt(500));
    EXPECT_DOUBLE_EQ(rt.nextWorkTime(), 500);
    rt.advance(600);  // the timer ran
    EXPECT_TRUE(std::isinf(rt.nextWorkTime()));

    // A tween waits through its delay, then animates on every frame.
    TweenParams moving;
    moving.time = 300;
    moving.delay = 200;
    moving.values = {{TweenProperty::X, 50}};
    rt.tweens().to(box, moving, rt.now());
    EXPECT_NEAR(rt.nextWorkTime(), 800, 1e-9);
    rt.advance(200 + kFrame);
    EXPECT_TRUE(rt.hasWorkAt(rt.now()));
    rt.advance(400);
    EXPECT_DOUBLE_EQ(box->x, 50);
    EXPECT_TRUE(std::isinf(rt.nextWorkTime()));

    // A step with nothing to animate (a pause in a sequence) has work only where it ends.
    TweenParams pause;
    pause.time = 1000;
    rt.tweens().to(box, pause, rt.now());
    rt.advance(kFrame);  // its start
    EXPECT_FALSE(rt.hasWorkAt(rt.now() + 500));
    EXPECT_NEAR(rt.nextWorkTime(), rt.now() - kFrame + 1000, kFrame);
}

TEST_F(IdleFrames, ListenersSpritesAndQueuedTasksAskForTheNextFrame) {
    const ListenerId wanting = rt.addFrameListener([](const FrameEvent&) {});
    EXPECT_TRUE(rt.hasWorkAt(rt.now()));
    rt.setWantsFrames(wanting, false);
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));
    int passiveRuns = 0;
    rt.addFrameListener([&](const FrameEvent&) { ++passiveRuns; }, {}, false);
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));
    rt.advance(100);  // without skipping, every frame runs, and so do passive listeners
    EXPECT_EQ(passiveRuns, 4);
    rt.removeFrameListener(wanting);

    rt.mainQueue().post([] {});
    EXPECT_TRUE(rt.hasWorkAt(rt.now()));
    rt.advance(kFrame);
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));

    sluice::testing::ScratchFolder dir{"idle"};
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("strip.png"), 16, 8, coretest::kWhite));
    auto sprite = std::make_shared<Sprite>(ImageSheet::create(dir.file("strip.png"), {{0, 0, 8, 8}, {8, 0, 8, 8}}),
                                           std::vector<SpriteSequence>{SpriteSequence{"two", 1, 2, {}, 200, 1}});
    root.insert(sprite);
    sprite->play();
    EXPECT_TRUE(rt.hasWorkAt(rt.now()));
    rt.advance(400);  // its one pass is over
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));

    // A listener whose owner went needs the one frame that drops it.
    Rect* owner = root.add<Rect>(1, 1);
    rt.addFrameListener([](const FrameEvent&) {}, owner->weak_from_this(), false);
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));
    owner->removeSelf();
    EXPECT_TRUE(rt.hasWorkAt(rt.now()));
    rt.advance(kFrame);
    EXPECT_FALSE(rt.hasWorkAt(rt.now()));
}

TEST_F(IdleFrames, PostingWakesTheWaiterOnThePostingThread) {
    std::thread::id woken;
    rt.mainQueue().setWakeup([&] { woken = std::this_thread::get_id(); });
    std::thread worker([&] { rt.mainQueue().post([] {}); });
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(woken, workerId);
    EXPECT_EQ(rt.mainQueue().pending(), 1u);
}

// A scene of timers that start tweens, a repeating timer, a pause step, a sprite and a listener
// that wants frames for a while; its state after every step of the clock.
std::vector<std::string> playScene(bool skipIdle, uint64_t& framesRun) {
    Runtime rt(RuntimeOptions{640, 960});
    rt.setSkipIdleFrames(skipIdle);
    Group& root = *rt.stage().add<Group>();
    Rect* box = root.add<Rect>(10, 10);
    Rect* blink = root.add<Rect>(10, 10);
    sluice::testing::ScratchFolder dir{"idle"};
    coretest::writeSolidPicture(dir.file("strip.png"), 32, 8, coretest::kWhite);
    auto sprite = std::make_shared<Sprite>(ImageSheet::create(dir.file("strip.png"), {{0, 0, 8, 8}, {8, 0, 8, 8}, {16, 0, 8, 8}, {24, 0, 8, 8}}),
                                           std::vector<SpriteSequence>{SpriteSequence{"walk", 1, 4, {}, 400, 1}});
    root.insert(sprite);

    rt.performWithDelay(250, [&] {
        TweenParams p;
        p.time = 300;
        p.delay = 100;
        p.easing = easing::outQuad;
        p.values = {{TweenProperty::X, 100}, {TweenProperty::Alpha, 0.5}};
        p.onComplete = [&](DisplayObject&) {
            TweenParams pause;
            pause.time = 1000;
            pause.onComplete = [&](DisplayObject& o) { o.y = 7; };
            rt.tweens().to(box, pause, rt.now());
        };
        rt.tweens().to(box, p, rt.now());
    });
    rt.performWithDelay(700, [&] { blink->isVisible = !blink->isVisible; }, 3);
    rt.performWithDelay(1500, [&] { sprite->play(); });
    int listenerFrames = 0;
    ListenerId listener = 0;
    // Once it stops wanting frames it keeps running on the frames that run, changing nothing.
    listener = rt.addFrameListener([&](const FrameEvent&) {
        if (listenerFrames == 10) return;
        blink->x += 1;
        if (++listenerFrames == 10) rt.setWantsFrames(listener, false);
    });

    std::vector<std::string> states;
    for (int step = 0; step < 150; ++step) {
        rt.advance(kFrame);
        std::ostringstream s;
        s << rt.now() << " box " << box->x << "," << box->y << "," << box->alpha << " blink " << blink->isVisible << ","
          << blink->x << " sprite " << sprite->frame();
        states.push_back(s.str());
    }
    framesRun = rt.framesRun();
    return states;
}

TEST(IdleFramesSkipped, ChangeNothingThatCanBeSeen) {
    uint64_t everyFrame = 0, busyOnly = 0;
    const auto all = playScene(false, everyFrame);
    const auto skipped = playScene(true, busyOnly);
    ASSERT_EQ(all.size(), skipped.size());
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], skipped[i]) << "step " << i;
    EXPECT_EQ(everyFrame, 151u);
    // The listener's ten frames, the two tweens, the three blinks, the pause's end and the
    // sprite's pass: well under half of the frames.
    EXPECT_LT(busyOnly, everyFrame / 2);
    EXPECT_GT(busyOnly, 30u);
}

}  // namespace
}  // namespace sluice::platform

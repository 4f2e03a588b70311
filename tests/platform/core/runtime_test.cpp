#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/shapes.h"

namespace sluice::platform {
namespace {

TEST(RuntimeClock, RunsThirtyFramesASecondOnTheVirtualClock) {
    Runtime rt(RuntimeOptions{640, 960});
    std::vector<FrameEvent> frames;
    rt.addFrameListener([&](const FrameEvent& e) { frames.push_back(e); });

    rt.advance(1000);
    const uint64_t afterFirstSecond = rt.frameCount();
    rt.advance(1000);
    EXPECT_EQ(rt.frameCount() - afterFirstSecond, 30u);
    EXPECT_DOUBLE_EQ(rt.now(), 2000);
    ASSERT_EQ(frames.size(), rt.frameCount());
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].time - frames[i - 1].time, 1000.0 / 30, 1e-6);
        EXPECT_EQ(frames[i].frame, frames[i - 1].frame + 1);
    }

    // Less than a frame's worth moves the clock but runs nothing; the rest of the frame runs it.
    const uint64_t before = rt.frameCount();
    rt.advance(10);
    EXPECT_EQ(rt.frameCount(), before);
    EXPECT_DOUBLE_EQ(rt.now(), 2010);
    rt.advance(1000.0 / 30 - 10);
    EXPECT_EQ(rt.frameCount(), before + 1);
}

TEST(RuntimeClock, WholeSecondsCountOnFromTheEpoch) {
    RuntimeOptions options{640, 960};
    options.epochSeconds = 1767225600;
    Runtime rt(options);
    EXPECT_EQ(rt.clockSeconds(), 1767225600);
    rt.advance(999);
    EXPECT_EQ(rt.clockSeconds(), 1767225600);
    rt.advance(1);
    EXPECT_EQ(rt.clockSeconds(), 1767225601);
    rt.advance(2500);
    EXPECT_EQ(rt.clockSeconds(), 1767225603);
}

TEST(RuntimeCurrent, IsTheNewestLiveRuntimeWhateverOrderTheyGoIn) {
    ASSERT_EQ(Runtime::current(), nullptr);
    auto a = std::make_unique<Runtime>(RuntimeOptions{});
    EXPECT_EQ(Runtime::current(), a.get());
    {
        Runtime inner(RuntimeOptions{});
        EXPECT_EQ(Runtime::current(), &inner);
    }
    EXPECT_EQ(Runtime::current(), a.get());

    // A replacement made before the old one goes (as assigning a new one does) stays current,
    // and once both are gone nothing is left pointing at either.
    auto b = std::make_unique<Runtime>(RuntimeOptions{});
    a.reset();
    EXPECT_EQ(Runtime::current(), b.get());
    b.reset();
    EXPECT_EQ(Runtime::current(), nullptr);
}

TEST(RuntimeFrameListeners, RemovedAndOrphanedListenersStopWhileOthersRun) {
    Runtime rt(RuntimeOptions{640, 960});
    auto* owner = rt.stage().add<Rect>(10, 10);
    int plain = 0, owned = 0, removedInFrame = 0, addedInFrame = 0;
    const ListenerId plainId = rt.addFrameListener([&](const FrameEvent&) { ++plain; });
    rt.addFrameListener([&](const FrameEvent&) { ++owned; }, owner->weak_from_this());
    ListenerId victim = 0;
    bool addedOnce = false;
    rt.addFrameListener([&](const FrameEvent&) {
        // Removing a listener that has not run yet this frame keeps it from running at all;
        // one added now starts with the next frame.
        rt.removeFrameListener(victim);
        if (!addedOnce) {
            addedOnce = true;
            rt.addFrameListener([&](const FrameEvent&) { ++addedInFrame; });
        }
    });
    victim = rt.addFrameListener([&](const FrameEvent&) { ++removedInFrame; });

    rt.advance(0);  // the frame at time 0
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(removedInFrame, 0);
    EXPECT_EQ(addedInFrame, 0);

    rt.advance(2 * Runtime::kFrameMs);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(addedInFrame, 2);

    rt.removeFrameListener(plainId);
    owner->removeSelf();
    rt.advance(3 * Runtime::kFrameMs);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(addedInFrame, 5);
}

TEST(RuntimeTimers, OneShotFiresOnceOnTheFirstFrameAtOrAfterItsTime) {
    Runtime rt(RuntimeOptions{640, 960});
    std::vector<double> fired;
    const TimerId id = rt.performWithDelay(100, [&] { fired.push_back(rt.now()); });
    rt.advance(99);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(rt.timerPending(id));
    rt.advance(500);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 100, 1e-6);
    EXPECT_FALSE(rt.timerPending(id));

    // Between frames: due at 650, the first frame at or after it is at 666.7.
    fired.clear();
    rt.performWithDelay(51, [&] { fired.push_back(rt.now()); });
    rt.advance(100);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 20 * Runtime::kFrameMs, 1e-6);
}

TEST(RuntimeTimers, CancelledAndOrphanedTimersNeverFire) {
    Runtime rt(RuntimeOptions{640, 960});
    auto* owner = rt.stage().add<Rect>(10, 10);
    int cancelled = 0, orphaned = 0, kept = 0;
    const TimerId id = rt.performWithDelay(100, [&] { ++cancelled; });
    rt.performWithDelay(100, [&] { ++orphaned; }, 1, owner->weak_from_this());
    rt.performWithDelay(100, [&] { ++kept; });
    rt.cancelTimer(id);
    rt.cancelTimer(9999);  // unknown ids are ignored
    owner->removeSelf();
    rt.advance(300);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(orphaned, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(rt.timerPending(id));
}

TEST(RuntimeTimers, RepeatingTimersKeepTheirRhythmAndStop) {
    Runtime rt(RuntimeOptions{640, 960});
    std::vector<double> three;
    const TimerId limited = rt.performWithDelay(100, [&] { three.push_back(rt.now()); }, 3);
    int forever = 0;
    const TimerId endless = rt.performWithDelay(50, [&] { ++forever; }, 0);
    int fast = 0;
    const TimerId faster = rt.performWithDelay(10, [&] { ++fast; }, 0);

    rt.advance(1000);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0], 100, 1e-6);
    EXPECT_NEAR(three[1], 200, 1e-6);
    EXPECT_NEAR(three[2], 300, 1e-6);
    EXPECT_FALSE(rt.timerPending(limited));
    // Due at 50, 100, ..., 1000: late firings do not push the next ones back.
    EXPECT_EQ(forever, 20);
    // A delay shorter than a frame fires once a frame, never in a burst.
    EXPECT_EQ(fast, 30);

    rt.cancelTimer(endless);
    rt.cancelTimer(faster);
    rt.advance(1000);
    EXPECT_EQ(forever, 20);
    EXPECT_EQ(fast, 30);
}

TEST(RuntimeTimers, DueTimersRunByDueTimeThenByCreation) {
    Runtime rt(RuntimeOptions{640, 960});
    std::string order;
    rt.performWithDelay(30, [&] { order += "a"; });
    rt.performWithDelay(10, [&] { order += "b"; });
    rt.performWithDelay(20, [&] { order += "c"; });
    rt.performWithDelay(10, [&] { order += "d"; });
    rt.advance(Runtime::kFrameMs);  // all four fall due in the frame at 33.3
    EXPECT_EQ(order, "bdca");
}

TEST(RuntimeTimers, ATimerScheduledFromATimerWaitsForTheNextFrame) {
    Runtime rt(RuntimeOptions{640, 960});
    int runs = 0;
    std::function<void()> again = [&] {
        // Bounded so that a runtime that loops here still ends the test.
        if (++runs < 1000) rt.performWithDelay(0, again);
    };
    rt.performWithDelay(0, again);
    rt.advance(3 * Runtime::kFrameMs);  // frames at 0, 33.3, 66.7 and 100
    EXPECT_EQ(runs, 4);
}

TEST(MainQueue, HandsWorkFromOtherThreadsToTheNextFrameOnTheMainThread) {
    Runtime rt(RuntimeOptions{640, 960});
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kThreads = 4, kTasks = 50;
    std::vector<std::vector<int>> seen(kThreads);
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kTasks; ++i) {
                rt.mainQueue().post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& w : workers) w.join();
    // Nothing runs on the posting thread or before a frame.
    for (const auto& s : seen) EXPECT_TRUE(s.empty());
    EXPECT_EQ(rt.mainQueue().pending(), static_cast<size_t>(kThreads * kTasks));

    rt.advance(0);
    EXPECT_TRUE(allOnMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<size_t>(kTasks));
        for (int i = 0; i < kTasks; ++i) EXPECT_EQ(s[i], i);  // each thread's order is kept
    }

    // A completion that posts another leaves it for the frame after.
    int chained = 0;
    rt.mainQueue().post([&] {
        ++chained;
        rt.mainQueue().post([&] { ++chained; });
    });
    rt.advance(Runtime::kFrameMs);
    EXPECT_EQ(chained, 1);
    rt.advance(Runtime::kFrameMs);
    EXPECT_EQ(chained, 2);
}

}  // namespace
}  // namespace sluice::platform

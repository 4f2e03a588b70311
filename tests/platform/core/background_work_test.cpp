/*
 * Checks how background work crosses threads: a job runs on a worker and returns a task, which
 * then runs on the event thread. Promises hold jobs in place so that the state in between can be
 * checked without relying on timing. settle() carries jobs and results to their end, while
 * destroying the runtime drops them.
 */
#include "platform/runtime/background_work.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

// Runs a callback when it is destroyed: tells the test that a queued job was dropped.
struct OnDrop {
    std::function<void()> fn;
    ~OnDrop() {
        if (fn) fn();
    }
};

TEST(BackgroundWork, JobsRunInOrderOffTheEventThreadAndTheirResultsOnIt) {
    Runtime rt(RuntimeOptions{640, 960});
    const std::thread::id eventThread = std::this_thread::get_id();
    std::promise<void> gate;
    // A shared future can be copied, so every job can hold its own.
    std::shared_future<void> open = gate.get_future().share();
    std::vector<int> results;
    bool workersElsewhere = true, resultsOnEventThread = true;
    for (int i = 0; i < 3; ++i) {
        rt.background().run([&, i, open] {
            // Jobs run in order, so holding the first keeps the other two queued behind it.
            if (i == 0) open.wait();
            workersElsewhere = workersElsewhere && std::this_thread::get_id() != eventThread;
            return [&, i] {
                resultsOnEventThread = resultsOnEventThread && std::this_thread::get_id() == eventThread;
                results.push_back(i);
            };
        });
    }
    EXPECT_TRUE(rt.background().busy());
    rt.advance(5 * Runtime::kFrameMs);
    EXPECT_TRUE(results.empty()) << "the first job is held";

    gate.set_value();
    rt.background().settle();
    EXPECT_FALSE(rt.background().busy());
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(workersElsewhere);
    EXPECT_TRUE(resultsOnEventThread);
    EXPECT_EQ(rt.mainQueue().pending(), 0u);
}

TEST(BackgroundWork, SettleWaitsForJobsThatResultsGiveAndSurvivesAThrowingJob) {
    Runtime rt(RuntimeOptions{640, 960});
    int found = 0;
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    rt.background().run([]() -> MainQueue::Task { throw std::runtime_error("no result"); });
    rt.background().run([&] {
        return [&] {
            ++found;
            // Queued from a result on the event thread, so settle() must look for new jobs after
            // delivering results.
            rt.background().run([&] { return [&] { ++found; }; });
        };
    });
    rt.background().settle();
    EXPECT_EQ(found, 2);
    EXPECT_FALSE(rt.background().busy());
}

TEST(BackgroundWork, GoingAwayDropsQueuedJobsAndTheRunningJobsResult) {
    auto rt = std::make_unique<Runtime>(RuntimeOptions{640, 960});
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    bool resultRan = false, secondRan = false;
    rt->background().run([&, released] {
        started.set_value();
        released.wait();
        return [&] { resultRan = true; };
    });
    // The second job is dropped unstarted; dropping it lets the first one finish.
    auto drop = std::make_shared<OnDrop>();
    drop->fn = [&] { release.set_value(); };
    rt->background().run([&, drop] {
        secondRan = true;
        return MainQueue::Task{};
    });
    // Leaves the queued job as the only owner, so dropping that job sets release.
    drop.reset();
    // Makes sure the first job is running, not queued, when the runtime goes.
    started.get_future().wait();
    rt.reset();
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(resultRan);
}

}  // namespace
}  // namespace sluice::platform

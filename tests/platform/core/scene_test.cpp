/*
 * Drives scene changes through a real Runtime on its virtual clock and compares the lifecycle
 * calls with an expected log. The fixture registers scenes that append each call to one shared
 * log, and the tests drain that log between steps so that each expectation covers only what
 * happened since the last one. Changes are tried without an effect, with a cross-fade, during a
 * running fade, and from a button inside the scene being left. Deleting the old scene object is
 * logged apart from its destroy call, because the object goes only once a later frame runs.
 */
#include "platform/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"

namespace sluice::platform {
namespace {

using Log = std::vector<std::string>;

// The pointer form of any_cast gives null for an empty value or another type instead of throwing,
// so a change made without params logs "-" and one made with 7 logs "7".
std::string describe(const std::any& params) {
    if (const int* n = std::any_cast<int>(&params)) return std::to_string(*n);
    return "-";
}

// Logs its lifecycle as "name:call" with the params it was given.
class LoggingScene : public Scene {
public:
    LoggingScene(std::string label, Log& log) : label_(std::move(label)), log_(log) {}
    // Logged separately from onDestroy so that a test can see how long the object outlives its
    // lifecycle.
    ~LoggingScene() override { log_.push_back(label_ + ":deleted"); }
    void onCreate(const std::any& p) override { log_.push_back(label_ + ":create " + describe(p)); }
    void onEnter(const std::any& p) override {
        log_.push_back(label_ + ":enter " + describe(p));
        if (Runtime* rt = Runtime::current()) enteredAt = rt->now();
    }
    void onExit() override { log_.push_back(label_ + ":exit"); }
    void onDestroy() override { log_.push_back(label_ + ":destroy"); }
    // Stays at -1 until onEnter has run with a live runtime.
    double enteredAt = -1;

protected:
    std::string label_;
    Log& log_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            // Capturing name by value copies a pointer to a string literal, which stays valid when
            // the factory runs long after this loop.
            scenes().registerScene(name, [this, name] { return std::make_unique<LoggingScene>(name, log); });
        }
    }
    SceneManager& scenes() { return rt.scenes(); }
    // Hands over the log and leaves it empty in one step.
    Log take() { return std::exchange(log, {}); }
    SceneChange fade(double ms, std::any params = {}) { return SceneChange{SceneEffect::CrossFade, ms, std::move(params)}; }

    Log log;  // outlives the runtime, whose scenes log as they go
    Runtime rt{RuntimeOptions{640, 960}};
};

TEST_F(SceneTest, AChangeWithoutEffectRunsTheLifecycleInOrder) {
    ASSERT_TRUE(scenes().gotoScene("a", SceneChange{SceneEffect::None, 0, 1}));
    EXPECT_EQ(take(), (Log{"a:create 1", "a:enter 1"}));
    // A weak reference, so the test can see that the view is gone straight after the change,
    // although its scene object lasts until the next frame.
    DisplayRef aView = scenes().current()->view().weak_from_this();

    ASSERT_TRUE(scenes().gotoScene("b", SceneChange{SceneEffect::None, 0, 2}));
    // The new scene is created before the old one exits, but enters only after the old one is
    // destroyed.
    EXPECT_EQ(take(), (Log{"b:create 2", "a:exit", "a:destroy", "b:enter 2"}));
    EXPECT_EQ(scenes().currentName(), "b");
    EXPECT_FALSE(scenes().transitioning());
    EXPECT_EQ(alive(aView), nullptr);
    ASSERT_EQ(scenes().layer().numChildren(), 1u);
    EXPECT_EQ(scenes().layer().child(0), &scenes().current()->view());
    EXPECT_EQ(scenes().current()->view().id, "b");

    // The old scene object is deleted once no scene code can be running.
    rt.advance(0);
    EXPECT_EQ(take(), Log{"a:deleted"});

    EXPECT_FALSE(scenes().gotoScene("nowhere"));
    EXPECT_EQ(scenes().currentName(), "b");
    EXPECT_TRUE(take().empty());
}

TEST_F(SceneTest, ACrossFadeEntersOnlyAfterTheFade) {
    scenes().gotoScene("a");
    rt.advance(100);
    take();
    // Valid only while the fade keeps the old scene alive, so it is last read halfway through.
    Group& oldView = scenes().current()->view();
    const double t0 = rt.now();

    ASSERT_TRUE(scenes().gotoScene("b", fade(300, 7)));
    EXPECT_EQ(take(), (Log{"b:create 7", "a:exit"}));
    auto* b = static_cast<LoggingScene*>(scenes().current());
    EXPECT_EQ(scenes().currentName(), "b");
    EXPECT_TRUE(scenes().transitioning());
    EXPECT_EQ(scenes().layer().numChildren(), 2u);

    rt.advance(150);
    EXPECT_TRUE(take().empty());
    // Frames come every 33.3 ms, so the last one in these 150 ms is 133.3 ms into the fade. A
    // linear fade has then reached 0.444 rather than 0.5, which the tolerance has to allow for.
    EXPECT_NEAR(b->view().alpha, 0.5, 0.07);
    EXPECT_NEAR(oldView.alpha, 0.5, 0.07);

    rt.advance(200);
    EXPECT_EQ(take(), (Log{"a:destroy", "b:enter 7", "a:deleted"}));
    EXPECT_GE(b->enteredAt - t0, 300 - 1e-6);
    EXPECT_FALSE(scenes().transitioning());
    EXPECT_DOUBLE_EQ(b->view().alpha, 1);
    EXPECT_EQ(scenes().layer().numChildren(), 1u);
}

TEST_F(SceneTest, AChangeDuringAFadeFinishesThatFadeFirst) {
    scenes().gotoScene("a");
    scenes().gotoScene("b", fade(300));
    rt.advance(100);
    take();
    scenes().gotoScene("c");
    // The interrupted fade is completed inside the call: a is destroyed and b enters before c is
    // even created. So b still gets its full lifecycle, although it is left at once.
    EXPECT_EQ(take(), (Log{"a:destroy", "b:enter -", "c:create -", "b:exit", "b:destroy", "c:enter -"}));
    EXPECT_EQ(scenes().layer().numChildren(), 1u);
    EXPECT_DOUBLE_EQ(scenes().current()->view().alpha, 1);
    rt.advance(500);
    EXPECT_EQ(take(), (Log{"a:deleted", "b:deleted"}));
}

// A scene whose button sends the player on, then keeps using its own members.
class LeavingScene : public LoggingScene {
public:
    LeavingScene(Log& log, SceneChange change) : LoggingScene("leaving", log), change_(std::move(change)) {}
    void onCreate(const std::any& p) override {
        LoggingScene::onCreate(p);
        ButtonOptions o;
        o.id = "go";
        o.label = "Go";
        o.onEvent = [this](const ButtonEvent& e) {
            if (e.phase != TouchPhase::Ended) return true;
            Runtime::current()->scenes().gotoScene("a", change_);
            // With no effect, this scene's exit and destroy calls have already run inside
            // gotoScene, yet the handler still writes to its members. That works only because
            // deletion waits for a later frame.
            ++presses_;
            log_.push_back(label_ + ":pressed " + std::to_string(presses_));
            return true;
        };
        PushButton* b = PushButton::create(view(), o);
        b->x = 100;
        b->y = 100;
    }

private:
    SceneChange change_;
    int presses_ = 0;
};

TEST_F(SceneTest, ASceneMayLeaveFromItsOwnButton) {
    // Covers both the immediate change and the fade. Advancing 400 ms below leaves room for the
    // 300 ms fade and the deletion after it.
    for (SceneChange change : {SceneChange{}, fade(300)}) {
        scenes().registerScene("leaving", [this, change] { return std::make_unique<LeavingScene>(log, change); });
        scenes().gotoScene("leaving");
        take();
        rt.touches().touch(TouchPhase::Began, 150, 120);
        rt.touches().touch(TouchPhase::Ended, 150, 120);
        rt.advance(400);
        const Log got = take();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), "a:create -");
        // Searched for rather than compared by position, since the press is logged after the old
        // scene's destroy call when there is no effect, but before it when there is a fade.
        EXPECT_NE(std::find(got.begin(), got.end(), "leaving:pressed 1"), got.end());
        EXPECT_EQ(got.back(), "leaving:deleted");
        EXPECT_EQ(scenes().currentName(), "a");
        EXPECT_EQ(scenes().layer().numChildren(), 1u);
    }
}

}  // namespace
}  // namespace sluice::platform

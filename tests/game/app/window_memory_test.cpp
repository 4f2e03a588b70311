// The window's placement kept in the settings: restored at the start when it is one, saved
// once the window keeps still and when the run ends.

#include "game/app/window_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/core_test_env.h"
#include "common/settings/mgr_settings.h"
#include "platform/app/platform.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {
namespace {

// Checks rememberWindowPlacement() against a fake window and a clock the test moves itself. A test
// edits `now` and calls windowChanged(), which hands the placement to `onChange`; advancing the
// runtime lets the save delay pass, and stored() shows what reached the settings. start() stands
// for the beginning of one run, so startNewProcess() followed by start() plays the next run over
// the same saved settings. `restored` logs each restore() call, which tells a placement put back
// from one the window simply still has.
class FakeWindow : public platform::WindowControl {
public:
    bool fullscreen() const override { return now.fullscreen; }
    void setFullscreen(bool on) override {
        now.fullscreen = on;
        windowChanged();
    }
    platform::WindowPlacement placement() const override { return now; }
    // Unlike setFullscreen(), this does not call windowChanged(), so a restore is not reported as
    // a change.
    void restore(const platform::WindowPlacement& p) override {
        restored.push_back(p);
        now = p;
    }
    void windowChanged() override {
        if (onChange) onChange(now);
    }
    platform::WindowPlacement now{10, 20, 640, 1000, false};
    std::vector<platform::WindowPlacement> restored;
};

class WindowMemory : public sluice::testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        quietConfig();
        start();
    }
    // The platform was given the bare address of the `window` member, so it is detached before
    // anything is torn down.
    void TearDown() override {
        platform_->setWindow(nullptr);
        CoreEnv::TearDown();
        rt.reset();
    }
    // The runtime, the window and the settings come first, because rememberWindowPlacement() may
    // restore a stored placement at once.
    void start() {
        rt = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
        platform_->setRuntime(rt.get());
        platform_->setWindow(&window);
        mgr_settings.init();
        rememberWindowPlacement();
    }
    std::optional<Json> stored() const { return mgr_settings.get(WINDOW_KEY); }

    FakeWindow window;
    std::unique_ptr<platform::Runtime> rt;
};

TEST_F(WindowMemory, AMoveIsSavedOnceTheWindowKeepsStillAndFullScreenAtTheEndOfTheRun) {
    EXPECT_TRUE(window.restored.empty()) << "nothing stored yet";
    window.now.x = 300;
    window.windowChanged();
    rt->advance(WINDOW_SAVE_DELAY_MS / 2);
    window.now.x = 320;
    window.windowChanged();
    // This is half a delay plus a delay less 50 ms after the first move, yet nothing is saved: the
    // second move started the wait again.
    rt->advance(WINDOW_SAVE_DELAY_MS - 50);
    EXPECT_FALSE(stored()) << "still moving";
    rt->advance(100);
    ASSERT_TRUE(stored());
    EXPECT_EQ(windowPlacementOf(*stored()), (platform::WindowPlacement{320, 20, 640, 1000, false}));

    window.setFullscreen(true);
    // No time passes after the switch to full screen, so this save comes from the Exit event and
    // not from the delay.
    platform_->sendSystemEvent(platform::SystemEvent::Exit);
    EXPECT_EQ(windowPlacementOf(*stored()), (platform::WindowPlacement{320, 20, 640, 1000, true}));

    // The next run puts the window back so.
    startNewProcess();
    // The same fake window serves both runs and `now` already holds the expected values, so only
    // the emptied log can prove the restore.
    window.restored.clear();
    start();
    ASSERT_EQ(window.restored.size(), 1u);
    EXPECT_EQ(window.restored.front(), (platform::WindowPlacement{320, 20, 640, 1000, true}));
}

TEST_F(WindowMemory, AStoredValueThatIsNoPlacementIsLeftAlone) {
    // In order: no object, a missing field, a wrong type, a fraction, a width too small, and two
    // numbers beyond a 32-bit int.
    const char* bad[] = {
        R"("wide")",
        R"({"x": 1, "y": 2, "width": 640, "height": 900})",
        R"({"x": 1, "y": 2, "width": 640, "height": 900, "fullscreen": "yes"})",
        R"({"x": 1, "y": 2, "width": 640.5, "height": 900, "fullscreen": false})",
        R"({"x": 1, "y": 2, "width": 10, "height": 900, "fullscreen": false})",
        R"({"x": 1e12, "y": 2, "width": 640, "height": 900, "fullscreen": false})",
        R"({"x": 1, "y": 2, "width": 640, "height": 99999999999, "fullscreen": false})",
    };
    for (const char* text : bad) {
        mgr_settings.set(WINDOW_KEY, Json::parse(text));
        window.restored.clear();
        startNewProcess();
        start();
        EXPECT_TRUE(window.restored.empty()) << text;
    }
    // A negative position is still a placement.
    EXPECT_EQ(windowPlacementOf(Json::parse(R"({"x": -5, "y": 2, "width": 640, "height": 900, "fullscreen": false})")),
              (platform::WindowPlacement{-5, 2, 640, 900, false}));
}

}  // namespace
}  // namespace sluice::game

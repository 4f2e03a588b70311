/*
 * Checks where a key press ends up after installFrontKeys: at the alert in front, otherwise at the
 * front popup, otherwise at the current screen, and never at something behind the receiver. Escape
 * becomes a press of the button that backButtonId names, while other keys go to onKey of the front
 * scene. The screen and popup classes write into one shared PressLog, so a test can compare both
 * the presses and the order in which scenes saw keys.
 */
#include "common/popup/front_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/widgets/widget_env.h"
#include "platform/alert/alert_manager.h"
#include "platform/input/keyboard_focus.h"
#include "platform/scene/scene_manager.h"
#include "platform/widgets/push_button.h"

namespace sluice {
namespace {

// Counts the presses of its buttons by id (a press counts only when the touch ends on it), and
// the keys the screen and popups took, as "screen:ctrl+z".
struct PressLog {
    std::map<std::string, int> ended;
    std::vector<std::string> keys;
    platform::PushButton* add(platform::Group& parent, const std::string& id, double y) {
        platform::ButtonOptions b;
        b.id = id;
        // The handler holds a pointer to this log, so the log must still exist whenever a button
        // event is delivered.
        b.onEvent = [this, id](const platform::ButtonEvent& e) {
            if (e.phase == platform::TouchPhase::Ended) ++ended[id];
            return true;
        };
        auto* button = platform::PushButton::create(parent, b);
        button->y = y;
        return button;
    }
};

class BackScreen : public platform::Scene {
public:
    BackScreen(PressLog& log, std::string back) : log_(log), back_(std::move(back)) {}
    std::string backButtonId() const override { return back_; }
    bool onKey(const platform::KeyEvent& e) override {
        log_.keys.push_back("screen:" + platform::keyEventText(e));
        return true;
    }

private:
    PressLog& log_;
    std::string back_;
};

class BackPopup : public DlgScene {
public:
    BackPopup(PressLog& log, std::string back) : log_(log), back_(std::move(back)) {}
    // The button is created even for a popup whose back id is empty. If Escape then does nothing,
    // that is due to the empty id and not to a missing button.
    void onCreate(const std::any&) override { log_.add(view(), "btnClose", 400); }
    std::string backButtonId() const override { return back_; }
    bool onKey(const platform::KeyEvent& e) override {
        log_.keys.push_back(sceneName() + ":" + platform::keyEventText(e));
        // Every key is recorded but only R is taken, which lets a test tell a key that was offered
        // from one that was accepted.
        return e.key == platform::Key::R;
    }

private:
    PressLog& log_;
    std::string back_;
};

class FrontKeysTest : public testing::WidgetEnv {
protected:
    void SetUp() override {
        WidgetEnv::SetUp();
        installFrontKeys();
    }
    void openScreen(const std::string& back) {
        rt->scenes().registerScene("screen", [this, back] { return std::make_unique<BackScreen>(presses, back); });
        rt->scenes().gotoScene("screen");
        // The button can be added only after gotoScene, because it goes into the view of the scene
        // that is now current. It is always called "btnBack", whatever id the screen reports.
        screenButton = presses.add(rt->scenes().current()->view(), "btnBack", 100);
    }
    bool escape() { return rt->keyboard().pressKey(platform::Key::Escape); }

    PressLog presses;
    platform::PushButton* screenButton = nullptr;
};

TEST_F(FrontKeysTest, PressesTheScreensBackButtonOnlyWhileItIsVisible) {
    openScreen("btnBack");
    EXPECT_TRUE(escape());
    EXPECT_EQ(presses.ended["btnBack"], 1);

    screenButton->isVisible = false;
    // The button is still there under the same id, but a hidden one is not pressed and the key
    // counts as not taken.
    EXPECT_FALSE(escape());
    EXPECT_EQ(presses.ended["btnBack"], 1);
}

TEST_F(FrontKeysTest, AScreenWithoutABackButtonIgnoresTheKey) {
    openScreen("");
    EXPECT_FALSE(escape());
    EXPECT_TRUE(presses.ended.empty());
}

TEST_F(FrontKeysTest, ThePopupInFrontTakesTheKeyAndTheScreenUnderItIsLeftAlone) {
    openScreen("btnBack");
    mgr_popup.registerPopup("pop_back", [this] { return std::make_unique<BackPopup>(presses, "btnClose"); });
    mgr_popup.registerPopup("pop_none", [this] { return std::make_unique<BackPopup>(presses, ""); });
    ASSERT_TRUE(mgr_popup.show("pop_back", {.isModal = true}));
    // A popup shown without an effect enters 50 ms later, so 100 ms is enough to complete it.
    rt->advance(100);
    EXPECT_TRUE(escape());
    EXPECT_EQ(presses.ended["btnClose"], 1);
    EXPECT_EQ(presses.ended["btnBack"], 0);

    // A popup without a back button in front: nothing, not even the screen's button.
    ASSERT_TRUE(mgr_popup.show("pop_none", {.isModal = true}));
    rt->advance(100);
    EXPECT_FALSE(escape());
    // pop_back is still loaded under the new popup, and its count staying at 1 shows that the key
    // did not fall through to it.
    EXPECT_EQ(presses.ended["btnClose"], 1);
    EXPECT_EQ(presses.ended["btnBack"], 0);
}

// An alert in front answers Escape with its cancel button, the last one, and nothing under it
// sees the key.
TEST_F(FrontKeysTest, AnAlertInFrontTakesEscapeAsItsCancelButton) {
    openScreen("btnBack");
    std::vector<std::string> answers;
    rt->alerts().show("Notice", "Message", {"OK"}, [&](int n) { answers.push_back("notice " + std::to_string(n)); });
    rt->alerts().show("Update", "Message", {"Update", "Next time"},
                      [&](int n) { answers.push_back("update " + std::to_string(n)); });
    // The alert shown last is in front. Answers count from 1, so the cancel button of "Update" and
    // "Next time" is number 2, and the single "OK" is number 1.
    EXPECT_TRUE(escape());
    EXPECT_EQ(answers, std::vector<std::string>{"update 2"});
    EXPECT_EQ(rt->alerts().count(), 1u);
    EXPECT_TRUE(escape());
    EXPECT_EQ(answers, (std::vector<std::string>{"update 2", "notice 1"}));
    EXPECT_EQ(rt->alerts().count(), 0u);
    EXPECT_EQ(presses.ended["btnBack"], 0);
    // With both alerts gone, the same key reaches the screen's button again.
    EXPECT_TRUE(escape());
    EXPECT_EQ(presses.ended["btnBack"], 1);
}

TEST_F(FrontKeysTest, EveryOtherKeyGoesToWhatIsInFrontAndToNothingBehindIt) {
    openScreen("btnBack");
    const platform::KeyEvent undo{platform::Key::Z, {.ctrl = true}};
    EXPECT_TRUE(rt->keyboard().pressKey(undo));
    EXPECT_EQ(presses.keys, (std::vector<std::string>{"screen:ctrl+z"}));

    mgr_popup.registerPopup("pop_keys", [this] { return std::make_unique<BackPopup>(presses, "btnClose"); });
    ASSERT_TRUE(mgr_popup.show("pop_keys", {.isModal = true}));
    rt->advance(100);
    EXPECT_TRUE(rt->keyboard().pressKey(platform::Key::R));
    EXPECT_FALSE(rt->keyboard().pressKey(undo)) << "the popup did not take it, and the screen must not get it";
    EXPECT_EQ(presses.keys, (std::vector<std::string>{"screen:ctrl+z", "pop_keys:r", "pop_keys:ctrl+z"}));
    EXPECT_EQ(presses.ended["btnBack"], 0);

    rt->alerts().show("Title", "Message", {"OK"});
    // The popup would have taken R, so a refusal with the journal still at three entries shows
    // that the alert kept the key from it.
    EXPECT_FALSE(rt->keyboard().pressKey(platform::Key::R));
    EXPECT_EQ(presses.keys.size(), 3u);
}

}  // namespace
}  // namespace sluice

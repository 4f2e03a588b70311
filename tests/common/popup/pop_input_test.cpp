/*
 * Runs the text prompt through the popup manager on the test stage and checks its layout, typing,
 * closing and callbacks. Tests open it with showPrompt(), look objects up by id in the stage tree,
 * then press buttons or keys and advance the clock so that animations can finish. The prompt's
 * callbacks write into the fixture, which shows what was reported and when. Order matters: a
 * button press takes the input field down at once, while the callback comes only after the clock
 * has passed the fade.
 */
#include "common/popup/pop_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/popup/mgr_popup.h"
#include "common/widgets/ui_text.h"
#include "common/widgets/widget_env.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/input/keyboard_focus.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/widgets/push_button.h"
#include "platform/widgets/text_field.h"

namespace sluice {
namespace {

using platform::Bounds;
using platform::DisplayObject;
using platform::Group;

// One pixel of a decoded picture.
platform::Color pixelAt(const platform::Texture& picture, int x, int y) {
    // Rows are located through pitch, which counts bytes, because a surface may pad its rows.
    // Indexing the row as uint32_t relies on four bytes per pixel, and x and y must lie inside the
    // picture.
    const SDL_Surface* s = picture.surface();
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], s->format, &r, &g, &b, &a);
    return platform::Color{r, g, b, a};
}

// The first object with that id below root, or nullptr.
DisplayObject* findId(Group& root, const std::string& id) {
    // The search goes depth first: a child is tested before its descendants, and those before its
    // next sibling, so with duplicate ids the earliest in that order wins. The root itself is not
    // tested, and the tree keeps ownership of the result.
    for (const auto& c : root.children()) {
        if (c->id == id) return c.get();
        if (Group* g = c->asGroup()) {
            if (DisplayObject* found = findId(*g, id)) return found;
        }
    }
    return nullptr;
}

class PopInputTest : public testing::WidgetEnv {
protected:
    // Shown the way the game's screens show it: modal, invisible backdrop, no effect.
    void showPrompt(std::string title = "Backdoor", std::string msg = "Enter text in the input box") {
        PopInputParams params;
        params.title = std::move(title);
        params.msg = std::move(msg);
        // The text is stored before the hook runs, so a hook already finds it in okTexts.
        params.onOk = [this](const std::string& text) {
            okTexts.push_back(text);
            if (onOkHook) onOkHook();
        };
        params.onCancle = [this] { ++cancels; };
        ShowOptions o;
        o.params = params;
        o.bgalpha = 0;
        o.isModal = true;
        // A failed ASSERT leaves only this helper, not the calling test, so tests that need the
        // prompt check prompt() themselves.
        ASSERT_TRUE(mgr_popup.show(POP_INPUT_NAME, o));
        rt->advance(300);  // onEnter and the keyboard's slide-in
    }
    // Gives nullptr both when nothing is loaded under the name and when the loaded scene is of
    // another type.
    PopInput* prompt() const { return dynamic_cast<PopInput*>(mgr_popup.loaded(POP_INPUT_NAME)); }
    DisplayObject* find(const std::string& id) { return findId(rt->stage(), id); }
    void pressButton(const std::string& id) {
        DisplayObject* b = find(id);
        ASSERT_NE(b, nullptr) << id;
        pressCentre(*b);
    }
    Keyboard* keyboard() {
        auto* view = find("keyboard");
        // A view already marked removed counts as no keyboard, even if the tree still lists it.
        // The pointer form of any_cast below yields nullptr on a type mismatch instead of
        // throwing.
        if (!view || view->removed()) return nullptr;
        auto* owner = std::any_cast<std::shared_ptr<Keyboard>>(&view->userData);
        return owner ? owner->get() : nullptr;
    }
    void tapKey(const std::string& label) {
        // Call this only while a keyboard is up, because keyboard() is dereferenced straight away.
        // An unknown label, or one not in the current layout, shows up as empty bounds.
        auto b = keyboard()->keyBounds(label);
        ASSERT_TRUE(b) << label;
        pressCentre(*b);
    }

    // Entries add up over all prompts of one test, so clear the list before checking a second
    // prompt on its own.
    std::vector<std::string> okTexts;
    int cancels = 0;
    std::function<void()> onOkHook;
};

TEST_F(PopInputTest, BuildsTheBoxTitleMessageFieldAndButtonsAroundTheScreenCentre) {
    showPrompt();
    PopInput* p = prompt();
    ASSERT_NE(p, nullptr);

    auto* box = dynamic_cast<platform::Rect*>(find("alertBox"));
    ASSERT_NE(box, nullptr);
    const Bounds b = box->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, 45);  // 550 wide, centred on 320
    EXPECT_DOUBLE_EQ(b.yMin, 170);  // its centre 140 above 480
    EXPECT_DOUBLE_EQ(b.height(), 340);
    EXPECT_EQ(box->color, (platform::Color{16, 35, 85, 255}));
    EXPECT_EQ(box->strokeColor, (platform::Color{180, 180, 180, 255}));
    EXPECT_DOUBLE_EQ(box->strokeWidth, 5);
    EXPECT_DOUBLE_EQ(box->cornerRadius(), 12);
    EXPECT_DOUBLE_EQ(box->alpha, 0.95);

    auto* title = dynamic_cast<platform::Text*>(find("alertTitle"));
    auto* msg = dynamic_cast<platform::Text*>(find("alertMsg"));
    ASSERT_TRUE(title && msg);
    EXPECT_EQ(title->text(), "Backdoor");
    EXPECT_EQ(title->options().font, platform::kSystemFontBold);
    EXPECT_DOUBLE_EQ(title->options().fontSize, 50);
    EXPECT_DOUBLE_EQ(title->x, 320);
    // Text positions follow the box's top edge at 170: the title lies 40 below it and the message
    // 100 below it.
    EXPECT_DOUBLE_EQ(title->y, 210);
    EXPECT_DOUBLE_EQ(msg->options().fontSize, 40);
    EXPECT_DOUBLE_EQ(msg->y, 270);

    // The field is on the top level of the stage, not in the popup's view.
    UiText* field = p->inputText();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->parent(), &rt->stage());
    EXPECT_TRUE(field->isSimulated());
    const Bounds fb = field->child(0)->contentBounds();  // the frame, 2 outside the bounds
    EXPECT_DOUBLE_EQ(fb.xMin, 45 + 30 - 2);
    EXPECT_DOUBLE_EQ(fb.yMin, 170 + 150 - 2);
    // 490 is the box width of 550 less a margin of 30 on each side; the frame adds 2 at every
    // edge.
    EXPECT_DOUBLE_EQ(fb.width(), 490 + 4);
    EXPECT_DOUBLE_EQ(fb.height(), 60 + 4);
    EXPECT_EQ(field->textColor(), (platform::Color{55, 35, 5, 255}));
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_TRUE(keyboard()->isShown());  // the on-screen keyboard slid in at once

    const Bounds ok = find("btn_ok")->contentBounds();
    const Bounds cancel = find("btn_cancel")->contentBounds();
    EXPECT_DOUBLE_EQ(ok.width(), 246);
    EXPECT_DOUBLE_EQ(ok.height(), 66);
    // With buttons 246 wide, a step of 266 leaves a gap of 20 between them.
    EXPECT_DOUBLE_EQ(cancel.xMin - ok.xMin, 266);
    EXPECT_DOUBLE_EQ((ok.xMin + cancel.xMax) / 2, 320);  // the pair is centred on the box
    EXPECT_DOUBLE_EQ(ok.yMax, 510 - 40);
}

TEST_F(PopInputTest, OkHandsOverTheTextExactlyAsTypedOnlyAfterThePopupHasGone) {
    showPrompt();
    tapKey("space");
    tapKey("\xE2\x86\x91");  // shift
    tapKey("q");
    // Shift stays on after a letter: one tap gives both Q and W. With the leading space and the
    // typed "7 ", the expected text is " QW7 ", which also proves that neither end is trimmed.
    tapKey("w");
    EXPECT_TRUE(rt->keyboard().typeText("7 "));  // the physical keyboard types too
    pressButton("btn_ok");

    // At once: the keyboard slides away and the field goes; the callback waits for the fade.
    EXPECT_EQ(prompt()->exitByButtonName(), "btn_ok");
    EXPECT_EQ(prompt()->strInputText(), " QW7 ");
    EXPECT_EQ(prompt()->inputText(), nullptr);
    EXPECT_EQ(find("inputText"), nullptr);
    EXPECT_FALSE(keyboard()->isShown());
    EXPECT_TRUE(okTexts.empty());
    EXPECT_EQ(mgr_popup.operateStatus(), OperateStatus::Hiding);

    rt->advance(100);
    EXPECT_EQ(okTexts, (std::vector<std::string>{" QW7 "}));
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(mgr_popup.loaded(POP_INPUT_NAME), nullptr);
    rt->advance(300);
    EXPECT_EQ(keyboard(), nullptr);  // hidden and its field gone: the keyboard went too
}

TEST_F(PopInputTest, OkWithAnEmptyFieldGivesAnEmptyTextAndCancelCallsOnlyOnCancle) {
    showPrompt();
    pressButton("btn_ok");
    pressButton("btn_cancel");  // a second press while closing is ignored
    rt->advance(100);
    EXPECT_EQ(okTexts, (std::vector<std::string>{""}));
    EXPECT_EQ(cancels, 0);

    okTexts.clear();
    showPrompt();
    tapKey("a");
    pressButton("btn_cancel");
    EXPECT_EQ(find("inputText"), nullptr);
    EXPECT_FALSE(keyboard()->isShown());
    rt->advance(100);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(okTexts.empty());
}

// The hook opens a new prompt under the same name from inside onOk. That can succeed only if the
// first one has already been unloaded and the manager no longer counts as busy.
TEST_F(PopInputTest, CallbacksRunWithTheManagerIdleSoTheyMayPromptAgain) {
    showPrompt("First");
    onOkHook = [this] {
        onOkHook = nullptr;
        PopInputParams again;
        again.title = "Second";
        ShowOptions o;
        o.params = again;
        o.isModal = true;
        o.bgalpha = 0;
        EXPECT_TRUE(mgr_popup.show(POP_INPUT_NAME, o));
    };
    pressButton("btn_ok");
    rt->advance(300);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(static_cast<platform::Text*>(find("alertTitle"))->text(), "Second");
    EXPECT_EQ(prompt()->exitByButtonName(), "");  // nothing carried over
    ASSERT_NE(prompt()->inputText(), nullptr);
    EXPECT_EQ(errorLog().find("busy"), std::string::npos);
}

TEST_F(PopInputTest, AButtonPressedWhileAnotherPopupIsLeavingClosesOnceTheManagerIsFree) {
    mgr_popup.registerPopup("pop_plain", [] { return MgrPopup::newDlgScene(); });
    mgr_popup.show("pop_plain");
    showPrompt();
    // Hiding the other popup must start before the button press, since its 300 ms fade is what
    // keeps the manager busy.
    mgr_popup.hide(*mgr_popup.loaded("pop_plain"), {300, "fade"});
    pressButton("btn_ok");  // the manager is busy with the other popup: refused for now
    EXPECT_NE(errorLog().find("mgr_popup is busy."), std::string::npos);
    EXPECT_EQ(find("inputText"), nullptr);
    // At 250 ms the other fade is still running, so the prompt must remain. The next 200 ms reach
    // 450, leaving 150 after that fade ends for the prompt's own closing.
    rt->advance(250);
    EXPECT_NE(prompt(), nullptr);
    EXPECT_TRUE(okTexts.empty());
    rt->advance(200);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(okTexts, (std::vector<std::string>{""}));
}

TEST_F(PopInputTest, TouchesOutsideTheBoxReachNothingUnderneath) {
    int under = 0;
    auto* screenObject = rt->stage().add<platform::Rect>(W, H);
    screenObject->x = W / 2;
    screenObject->y = H / 2;
    // The comma expression counts the touch and then returns true.
    screenObject->addTouchListener([&](const platform::TouchEvent&) { return ++under, true; });
    screenObject->toBack();
    showPrompt();
    // The box covers x 45 to 595 and y 170 to 510, so both points miss it. The backdrop has to
    // stop them although its alpha is 0.
    press(20, 20);
    press(600, 540);
    EXPECT_EQ(under, 0);
}

TEST_F(PopInputTest, WithoutParamsTheTextGoesToADebugEntryAndJsonParamsGiveTheTexts) {
    useDefaultConfig({{"errorprint", false}, {"errorlog", true}, {"debug", true}, {"debugprint", false},
                      {"debuglog", true}});
    // The message is a number on purpose: a value that is not a string must give an empty text,
    // not "3".
    ShowOptions o = showOptionsFromJson(Json::parse(R"({"params": {"title": "From JSON", "msg": 3}})"));
    ASSERT_TRUE(mgr_popup.show(POP_INPUT_NAME, o));
    rt->advance(300);
    EXPECT_EQ(static_cast<platform::Text*>(find("alertTitle"))->text(), "From JSON");
    EXPECT_EQ(static_cast<platform::Text*>(find("alertMsg"))->text(), "");
    rt->keyboard().typeText("abc");
    pressButton("btn_ok");
    rt->advance(100);
    EXPECT_NE(debugLog().find("pop_input text\tabc"), std::string::npos) << debugLog();
}

TEST_F(PopInputTest, OnADeviceTheNativeFieldTakesTheSystemKeyboard) {
    // The device is set before the prompt is shown, because the field already exists, native or
    // simulated, when show returns.
    useDevice(phone(platform::OperatingSystem::IOS, "12.0"));
    showPrompt();
    UiText* field = prompt()->inputText();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isSimulated());
    const auto* native = dynamic_cast<const platform::TextField*>(field->child(0));
    ASSERT_NE(native, nullptr);
    EXPECT_TRUE(native->hasFocus());
    EXPECT_EQ(find("keyboard"), nullptr);
    EXPECT_TRUE(rt->keyboard().typeText("Level 12"));
    rt->keyboard().pressKey(platform::Key::Return);  // only releases the keyboard
    EXPECT_FALSE(native->hasFocus());
    EXPECT_NE(prompt(), nullptr);
    pressButton("btn_ok");
    rt->advance(100);
    EXPECT_EQ(okTexts, (std::vector<std::string>{"Level 12"}));
}

// Unloading bypasses both buttons, so neither callback may run. The field goes at once, while the
// keyboard gets time to slide out.
TEST_F(PopInputTest, UnloadedWithoutAButtonItTakesItsFieldAndKeyboardAlong) {
    showPrompt();
    mgr_popup.unloadScene(POP_INPUT_NAME);
    EXPECT_EQ(find("inputText"), nullptr);
    rt->advance(300);
    EXPECT_EQ(keyboard(), nullptr);
    EXPECT_TRUE(okTexts.empty());
    EXPECT_EQ(cancels, 0);
}

// A picture of the prompt with the on-screen keyboard up, for a person to look at; its pixels
// are checked where the box, the field and the keyboard must be.
TEST_F(PopInputTest, ScreenshotShowsTheDialogOverTheKeyboard) {
    showPrompt("Save level", "Enter the level id");
    tapKey("\xE2\x86\x91");
    tapKey("l");
    // The second shift tap switches capitals off again, and ".?123" below brings up the digits, so
    // the field reads "Level 42".
    tapKey("\xE2\x86\x91");
    for (const char* k : {"e", "v", "e", "l", "space"}) tapKey(k);
    tapKey(".?123");
    tapKey("4");
    tapKey("2");
    auto renderer = platform::Renderer::createOffscreen(640, 960);
    ASSERT_TRUE(renderer);
    renderer->background = platform::Color{40, 90, 60, 255};
    renderer->render(*rt);
    const std::string dir = std::getenv("SLUICE_SCREENSHOT_DIR") ? std::getenv("SLUICE_SCREENSHOT_DIR") : root_.string();
    const std::string path = dir + "/pop_input.png";
    ASSERT_TRUE(renderer->savePNG(path));

    // The saved file is loaded back, so the checks cover the written PNG as well as the rendering.
    auto shot = platform::Texture::load(path);
    ASSERT_TRUE(shot);
    auto pixel = [&](int x, int y) { return pixelAt(*shot, x, y); };
    const platform::Color boxFill = pixel(560, 220);    // inside the box, right of the title
    // At alpha 0.95 over the background, blue comes to 0.95 * 85 + 0.05 * 60, about 84, and red to
    // about 17, hence tolerances instead of exact values.
    EXPECT_NEAR(boxFill.b, 85, 12);
    EXPECT_LT(boxFill.r, 40);
    const platform::Color frameFill = pixel(560, 350);  // the field's grey frame, right of the text
    EXPECT_NEAR(frameFill.r, 180, 4);
    const platform::Color keyboardBg = pixel(2, 800);   // the keyboard's margin
    EXPECT_NEAR(keyboardBg.r, 100, 4);
    const platform::Color outside = pixel(10, 10);      // the invisible backdrop dims nothing
    EXPECT_EQ(outside.g, 90);
}

}  // namespace
}  // namespace sluice

/*
 * Shows the main menu and turns button touches into screen changes, popups and the quit question.
 * onCreate loads the layout, then settles which buttons of the row are visible and spaces them;
 * the stage maker button depends on a stored setting. That setting can change while the menu is
 * up, through the text prompt behind btn_admin, so the prompt's handlers look the menu up anew and
 * do not hold on to it.
 */
#include "game/screens/scn_mainmenu.h"

#include "common/ads/mgr_ads.h"
#include "common/audio/mgr_audio.h"
#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/popup/pop_input.h"
#include "common/settings/mgr_settings.h"
#include "common/social/mgr_gamenetworks.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "common/tui/row_layout.h"
#include "game/flow/change_screen.h"
#include "game/flow/screen_names.h"
#include "game/screens/admin_prompt.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/widgets/push_button.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

namespace {

constexpr const char* STAGEMAKER_KEY = "stagemaker_on";

// The main menu when it is the current screen; the prompt's answer comes after the popup has
// gone, when the menu may already have been replaced.
ScnMainMenu* currentMainMenu() {
    platform::Runtime* rt = platform::Runtime::current();
    return rt ? dynamic_cast<ScnMainMenu*>(rt->scenes().current()) : nullptr;
}

// Stored before the menu is touched: with another screen current, the next menu picks the value up
// in onCreate.
void setStageMaker(bool on) {
    mgr_settings.set(STAGEMAKER_KEY, Json(on));
    if (ScnMainMenu* menu = currentMainMenu()) menu->showStageMakerButton(on);
}

// Sets flags in cfg, not in mgr_settings where the stage maker switch is kept; the alert needs a
// runtime, the flags do not.
void switchDebugOn() {
    cfg.set("debug", true);
    cfg.set("debuglog", true);
    log.debug("admin prompt: debug mode on");
    if (platform::Runtime* rt = platform::Runtime::current()) {
        rt->alerts().show(mgr_lang.getString("admin_debug_title"), "debug.log write", {"OK"});
    }
}

void showRecords() {
    mgr_popup.show(POP_RECORDS, {.time = 200, .bgalpha = 0.8, .effect = "fromTop", .isModal = true});
}

void openAdminPrompt() {
    showTextPrompt({.title = "Backdoor",
                    .msg = "Enter text in the input box",
                    .onOk = applyAdminText,
                    .onCancle = [] { log.debug("admin prompt cancelled"); }});
}

}  // namespace

// A missing value or one of another type counts as off: a stored number 1 gives false.
bool stageMakerOn() {
    const auto value = mgr_settings.get(STAGEMAKER_KEY);
    return value && value->is_boolean() && value->get<bool>();
}

void applyAdminText(const std::string& text) {
    switch (adminCodeOf(text)) {
        case AdminCode::Debug: switchDebugOn(); break;
        case AdminCode::StageMakerOn: setStageMaker(true); break;
        case AdminCode::StageMakerOff: setStageMaker(false); break;
        case AdminCode::None: break;
    }
}

void ScnMainMenu::onCreate(const std::any& /*params*/) {
    mgr_audio.playMusic("bg");
    root_ = mgr_tui.loadtuiInto(view(), "scn_mainmenu.tui", [this](const TuiEvent& e) { return onButton(e); }, "scn_mainmenu");
    if (!root_) return;
    btnGM_ = tui_all(*root_, "btnGM");
    if (auto* admin = tui_find<platform::PushButton>(*root_, "btn_admin")) admin->setHiddenTarget(true);
    // The game's own records are the trophy's where there is no game network to show a
    // leaderboard; with one, they have a button of their own.
    if (auto* records = tui_all(*root_, "btnRecords")) records->isVisible = mgr_gamenetworks.hasNetwork();
    // Comes after the records button's visibility is set, since this call also spaces the row by
    // what is visible then.
    showStageMakerButton(stageMakerOn());
    if (auto* version = tui_all(*root_, "lblVer")) tui_setText(*version, VERSION_TEXT);
    // The layout leaves the bottom 160 units free for the house ad bar.
    mgr_ads.adbarShow(view());
    mgr_ads.showAdMsg();
}

void ScnMainMenu::onDestroy() {
    releaseLayout(root_);
    // Pointed into the layout just released; showStageMakerButton tests it for null.
    btnGM_ = nullptr;
}

void ScnMainMenu::showStageMakerButton(bool shown) {
    if (btnGM_) btnGM_->isVisible = shown;
    arrangeButtons();
}

// Gives spreadRow both the whole row and the visible part of it. With the stage maker off and no
// game network, the four buttons make the slots but only btnSettings and btnGamecenter are shown.
void ScnMainMenu::arrangeButtons() {
    if (!root_) return;
    // The row's ends (settings, trophy) are always shown, so the row keeps its width.
    std::vector<platform::DisplayObject*> slots, shown;
    for (const char* id : {"btnSettings", "btnGM", "btnRecords", "btnGamecenter"}) {
        if (auto* button = tui_all(*root_, id)) {
            slots.push_back(button);
            if (button->isVisible) shown.push_back(button);
        }
    }
    spreadRow(slots, shown);
}

bool ScnMainMenu::onKey(const platform::KeyEvent& e) {
    if (!e.is(platform::Key::Escape)) return false;
    platform::Runtime* rt = platform::Runtime::current();
    // Escape is taken even when nothing can be done, such as on a platform that cannot quit;
    // repeats are swallowed so that a held key does not stack alerts.
    if (e.repeat || !rt || !platform::hasCurrent() || !platform::current().canQuit()) return true;
    rt->alerts().show(mgr_lang.getString("quit_title"), "", {mgr_lang.getString("quit_ok"), mgr_lang.getString("quit_cancel")},
                      [](int button) {
                          // Buttons count from 1 in the order of the labels, so 1 is quit_ok. The
                          // platform is tested again because the answer comes later.
                          if (button == 1 && platform::hasCurrent()) platform::current().quit();
                      });
    return true;
}

bool ScnMainMenu::onButton(const TuiEvent& e) {
    // Only a finished press acts; the other phases are reported as handled.
    if (!e.is(platform::TouchPhase::Ended) || !e.target) return true;
    const std::string& id = e.target->id;
    if (id == "btn_admin") {
        // Opens the prompt only when the counter accepts this press, judged by the clock time it
        // is given.
        if (admin_tap_counter.press(platform::Runtime::currentClockSeconds())) openAdminPrompt();
    } else if (id == "btnSettings") {
        mgr_audio.playSound("click");
        mgr_popup.show(POP_SETTINGS, {.time = 200, .bgalpha = 0.8, .effect = "fromTop", .isModal = true});
    } else if (id == "btnGamecenter") {
        mgr_audio.playSound("click");
        if (mgr_gamenetworks.hasNetwork()) {
            mgr_gamenetworks.showBoard();
        } else {
            showRecords();
        }
    } else if (id == "btnRecords") {
        mgr_audio.playSound("click");
        showRecords();
    } else if (id == "btnGM") {
        mgr_audio.playSound("click");
        crossFadeTo("scn_mainmenu", SCN_STAGEMAKER);
    } else if (id == "btnPlay") {
        mgr_audio.playSound("click");
        crossFadeTo("scn_mainmenu", SCN_STAGE);
    }
    return true;
}

}  // namespace sluice::game

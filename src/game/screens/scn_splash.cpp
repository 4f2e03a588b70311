/*
 * Shows a logo over a white, touch-blocking page and moves on to the main menu. onCreate builds
 * the page and the logo, and onEnter runs the fades, whose end calls goToMainMenu. When the
 * picture does not load, logo_ stays null and onEnter goes to the menu at once.
 */
#include "game/screens/scn_splash.h"

#include "common/data/mgr_res.h"
#include "common/log/log.h"
#include "game/flow/change_screen.h"
#include "game/flow/screen_names.h"
#include "platform/display/shapes.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

using platform::TweenProperty;

namespace {

void goToMainMenu() { crossFadeTo("scn_splash", SCN_MAINMENU); }

}  // namespace

void ScnSplash::onCreate(const std::any& /*params*/) {
    platform::Runtime* rt = platform::Runtime::current();
    const double w = rt ? rt->contentWidth() : 640, h = rt ? rt->contentHeight() : 960;
    auto* white = view().add<platform::Rect>(w, h);
    white->id = "rectSplash";
    white->color = platform::Color{255, 255, 255, 255};
    white->x = w / 2;
    white->y = h / 2;
    // Taking every touch here keeps them from anything beneath; they do nothing.
    white->addTouchListener([](const platform::TouchEvent&) { return true; });

    logo_ = mgr_res.newImage(LOGO, &view());
    if (!logo_) {
        log.error("scn_splash: the logo", LOGO, "cannot be loaded");
        return;
    }
    logo_->id = "sprLogo";
    logo_->x = w / 2;
    logo_->y = h / 2;
    // Starts transparent because the sequence in onEnter raises alpha to 1 as its first step.
    logo_->alpha = 0;
}

void ScnSplash::onEnter(const std::any& /*params*/) {
    if (!logo_) {
        goToMainMenu();
        return;
    }
    // The steps run in turn, 1000 + 1000 + 500 ms, so the change of screen begins about 2.5
    // seconds after entering.
    logoSequence_ = transitionSP.to(logo_,
                                    {
                                        sequenceStep(FADE_IN_MS, {{TweenProperty::Alpha, 1}}),
                                        sequenceStep(HOLD_MS),
                                        sequenceStep(FADE_OUT_MS, {{TweenProperty::Alpha, 0}}),
                                    },
                                    goToMainMenu);
}

void ScnSplash::onDestroy() {
    // Cancelled before logo_ is dropped, so that no step or end callback acts for a destroyed
    // screen.
    transitionSP.cancel(logoSequence_);
    logoSequence_.reset();
    logo_ = nullptr;
}

}  // namespace sluice::game

#include "game/app/startup.h"

#include "common/ads/mgr_ads.h"
#include "common/audio/mgr_audio.h"
#include "common/config/mgr_cfg.h"
#include "common/data/mgr_res.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/popup/front_keys.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "common/social/mgr_beat.h"
#include "common/social/mgr_facebook.h"
#include "common/social/mgr_gamenetworks.h"
#include "common/social/mgr_remindercheck.h"
#include "common/social/mgr_share.h"
#include "common/toolkit/fps.h"
#include "common/toolkit/safe_call.h"
#include "common/tui/mgr_tui.h"
#include "game/app/register_screens.h"
#include "game/app/system_callback.h"
#include "game/app/window_memory.h"
#include "game/board/board.h"
#include "game/flow/screen_names.h"
#include "game/progress/mgr_game.h"
#include "game/progress/mgr_par.h"
#include "game/screens/admin_prompt.h"
#include "platform/app/platform.h"
#include "platform/bmfont/bitmap_fonts.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace sluice::game {

void startServices() {
    // Bringing up: the configuration reads its file at once; the log depends on it. The other
    // services are process-wide objects that do no work until their init.
    cfg.load();
    log.initInFileEnd();
    // The engine's own faults (no audio device, no font) go to the error log like ours.
    if (platform::hasCurrent()) platform::current().setProblemSink([](const std::string& text) { log.error(text); });

    platform::Random::instance().seed(static_cast<uint64_t>(platform::Runtime::currentClockSeconds()));
    if (cfg.flag("debugfps")) fps.new_();

    log.debug("init begin");
    mgr_settings.init();  // first: the others read the settings
    mgr_lang.init();
    mgr_audio.init();
    mgr_game.init();
    mgr_par.init();
    mgr_ads.init();
    mgr_beat.init();
    mgr_facebook.init();
    mgr_gamenetworks.init();
    mgr_popup.init();
    log.debug("init finished");
    systemcallback.reset();
}

void resetServicesForTests() {
    // What holds display objects or listeners first, while their owners may still be there;
    // then the stores; the configuration last, because every reset above may write to the log.
    mgr_popup.reset();
    mgr_tui.reset();
    fps.reset();
    mgr_ads.reset();
    mgr_share.reset();
    mgr_facebook.reset();
    mgr_gamenetworks.reset();
    mgr_remindercheck.reset();
    mgr_beat.reset();
    mgr_audio.reset();
    mgr_par.reset();
    admin_tap_counter.reset();
    systemcallback.reset();
    Board::setStyle(Board::DEFAULT_STYLE);
    platform::BitmapFonts::instance().clear();
    platform::Random::instance().setFixedSeed(std::nullopt);
    platform::Random::instance().seed(1);
    mgr_lang.reset();
    mgr_settings.reset();
    mgr_res.reset();
    log.reset();
    cfg.reset();
    // Without state of their own: mgr_game, mgr_appshare, mgr_analytics, gameengine, game_texture,
    // transitionSP, ui_label, sptools, tinyutils, utf8, enc.
}

void startGame(std::optional<GameSceneParams> level) {
    if (platform::Runtime* rt = platform::Runtime::current()) {
        registerScreensAndPopups(rt->scenes());
        installFrontKeys();
        rememberWindowPlacement();
        // A level given on the command line opens at once (tests and tools); otherwise the
        // player starts where every run starts: the splash screen.
        if (level) {
            rt->scenes().gotoScene(SCN_GAME, {.params = *level});
        } else {
            rt->scenes().gotoScene(SCN_SPLASH);
        }
    }
    platform::current().addSystemListener([](platform::SystemEvent event) {
        safe_call("onSystem", nullptr, [event] {
            if (event == platform::SystemEvent::Suspend && systemcallback && systemcallback->onSuspend) {
                systemcallback->onSuspend();
            }
            log.debug(platform::systemEventName(event));
        });
    });
}

}  // namespace sluice::game

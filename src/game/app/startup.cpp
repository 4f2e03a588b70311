#include "game/app/startup.h"

#include "common/audio/mgr_audio.h"
#include "common/config/mgr_cfg.h"
#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/popup/mgr_popup.h"
#include "common/settings/mgr_settings.h"
#include "common/toolkit/fps.h"
#include "common/toolkit/safe_call.h"
#include "platform/app/platform.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

void startServices() {
    // Bringing up: the configuration reads its file at once; the log depends on it.
    cfg.load();
    log.initInFileEnd();

    platform::Runtime* rt = platform::Runtime::current();
    platform::Random::instance().seed(static_cast<uint64_t>(rt ? rt->clockSeconds() : 0));
    if (cfg.flag("debugfps")) fps.new_();

    log.debug("init begin");
    mgr_settings.init();  // first: the others read the settings
    mgr_lang.init();
    mgr_audio.init();
    mgr_popup.init();
    log.debug("init finished");

    platform::current().addSystemListener([](platform::SystemEvent event) {
        safe_call("onSystem", nullptr, [event] { log.debug(platform::systemEventName(event)); });
    });
}

}  // namespace sluice::game

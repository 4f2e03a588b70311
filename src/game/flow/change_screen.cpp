/*
 * Sends screen changes through the current runtime's scene manager; a missing runtime and a change
 * the manager turns down both end in one error entry and false, so callers need only test the
 * result.
 */
#include "game/flow/change_screen.h"

#include <string>

#include "common/log/log.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

bool changeScreen(std::string_view caller, const char* name, platform::SceneChange change) {
    platform::Runtime* rt = platform::Runtime::current();
    if (rt && rt->scenes().gotoScene(name, std::move(change))) return true;
    log.error(std::string(caller) + ": no screen " + name + " to go to");
    return false;
}

bool crossFadeTo(std::string_view caller, const char* name) {
    return changeScreen(caller, name, {.effect = platform::SceneEffect::CrossFade, .time = MENU_CROSSFADE_MS, .params = {}});
}

}  // namespace sluice::game

/*
 * Decides when enough quick presses have been made and which action a typed code stands for.
 */
#include "game/screens/admin_prompt.h"

#include "common/config/mgr_cfg.h"

namespace sluice::game {

bool AdminTapCounter::press(int64_t now) {
    if (!tapCount_) {
        tapCount_ = 0;
        windowStart_ = now;
    }
    *tapCount_ += 1;
    // With a window begun at 100, a press at 109 still counts and one at 110 starts afresh.
    // Testing for equality makes an eleventh press return false.
    if (now - windowStart_ < WINDOW_SECONDS) return *tapCount_ == TAPS_TO_OPEN;
    tapCount_ = 1;
    windowStart_ = now;
    return false;
}

namespace {

bool isCode(const std::string& typed, ConfigKey key) {
    const std::string code = cfg.text(key);
    return !code.empty() && typed == code;
}

}  // namespace

AdminCode adminCodeOf(const std::string& typed) {
    if (isCode(typed, "admincode_debug")) return AdminCode::Debug;
    if (isCode(typed, "admincode_stagemaker_on")) return AdminCode::StageMakerOn;
    if (isCode(typed, "admincode_stagemaker_off")) return AdminCode::StageMakerOff;
    return AdminCode::None;
}

}  // namespace sluice::game

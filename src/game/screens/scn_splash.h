#pragma once
// The splash screen, the first screen of every run: the studio logo fades in on white, stays,
// fades out, and the main menu cross-fades in. Touches do nothing, so it cannot be skipped.

#include <any>

#include "common/transition/transition_sp.h"
#include "platform/scene/scene_manager.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class ScnSplash : public platform::Scene {
public:
    static constexpr const char* LOGO = "splash/logo.png";
    static constexpr double FADE_IN_MS = 1000;
    static constexpr double HOLD_MS = 1000;
    static constexpr double FADE_OUT_MS = 500;

    void onCreate(const std::any& params) override;
    void onEnter(const std::any& params) override;
    void onDestroy() override;

    // The logo image; nullptr when the picture cannot be loaded.
    platform::DisplayObject* logo() const { return logo_; }

private:
    platform::DisplayObject* logo_ = nullptr;
    TransitionHandlePtr logoSequence_;
};

}  // namespace sluice::game

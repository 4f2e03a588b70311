#pragma once
// The level play screen: one board in Play Mode under a title and timer bar, a start signal
// during which the board ignores touches, the tutorial hand on the very first level, and the
// clear sign that leads into the clear popup. The clear and pause popups drive it on as the
// level session they were opened over.

#include <any>
#include <string>
#include <cstdint>
#include <optional>

#include "common/transition/transition_sp.h"
#include "common/tui/tui_event.h"
#include "game/board/board.h"
#include "game/flow/level_session.h"
#include "platform/scene/scene_manager.h"

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

class ScnGame : public platform::Scene, public LevelSession {
public:
    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnPause"; }

    int stage() const override { return stageIdx; }
    int level() const override { return levelIdx; }
    bool isCurrent() const override;
    // Plays the current level again from its start.
    void restart() override;
    // Moves on to the next level (level 1 of the next stage after level 20, stage 1 after
    // stage 5) and plays it; true.
    bool loadNext() override;

    Board* ge = nullptr;
    int stageIdx = 1;
    int levelIdx = 1;
    // Clock seconds when the last start signal ended.
    int64_t beginTimer = 0;

    // The layout's root, for tests and tools; nullptr before onCreate and after onDestroy.
    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);
    void onBoardNotice(const BoardNotice& notice);
    void onLoaded();
    void onCleared(const BoardNotice& notice);
    void loadLevel();
    void place();
    void showTutorial(bool show);
    void setTimerText();

    platform::DisplayObject* root_ = nullptr;
    platform::DisplayObject* lblTitle_ = nullptr;
    platform::DisplayObject* lblTimer_ = nullptr;
    platform::DisplayObject* sprGo_ = nullptr;
    platform::DisplayObject* sprClear_ = nullptr;
    platform::DisplayObject* sprTips_ = nullptr;
    platform::DisplayObject* sprHand_ = nullptr;
    platform::DisplayObject* btnPause_ = nullptr;
    std::optional<double> handOrgX_, handOrgY_;
    TransitionHandlePtr timerPulse_, handSweep_, goSign_, clearSign_;
    // The handle the clear and pause popups get; it expires when the screen is destroyed.
    LevelSessionAnchor session_{*this};
};

}  // namespace sluice::game

#pragma once
// The level play screen: one board in Play Mode under a bar with the play time, the title, the
// drags of this attempt, the level's par, hint, undo, redo and pause; a start signal during which the
// board ignores touches, the tutorial hand on the very first level, and the clear sign that
// leads into the clear popup. The attempt itself is a play model that the board reports its
// drags to; the screen records a clear from it before any popup opens. The clear and pause
// popups drive the screen on as the level session they were opened over.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/transition/transition_sp.h"
#include "common/tui/tui_event.h"
#include "game/board/board.h"
#include "game/flow/level_session.h"
#include "game/flow/screen_names.h"
#include "game/hints/hint_presenter.h"
#include "platform/scene/scene_manager.h"
#include "rules/play/play_model.h"

namespace sluice::platform {
class DisplayObject;
class PushButton;
}  // namespace sluice::platform

namespace sluice::game {

class ScnGame : public platform::Scene, public LevelSession {
public:
    // A press on btnUndo held this long resets the level.
    static constexpr double RESET_HOLD_MS = 600;

    void onCreate(const std::any& params) override;
    void onDestroy() override;
    void onOverlayBegan(const std::string& popupName) override;
    void onOverlayEnded(const std::string& popupName) override;
    // While a brick is held, Escape puts it down instead.
    std::string backButtonId() const override { return ge && ge->holding() ? "" : "btnPause"; }
    // Ctrl+Z and Backspace undo, Ctrl+Y and Ctrl+Shift+Z redo, R resets, H shows a hint; the keys
    // of keyboard play (playWithKeys); Pause pauses.
    bool onKey(const platform::KeyEvent& event) override;

    int stage() const override { return stageIdx; }
    int level() const override { return levelIdx; }
    bool isCurrent() const override;
    bool isTrial() const override { return trial_.has_value(); }
    // A trial goes back to the stage maker with the board as it was before the test.
    void leave() override;
    // Plays the current level again from its start, with the start signal.
    void restart() override;
    // Moves on to the next level (level 1 of the next stage after level 20; after the game's
    // last level, the first level still to clear or to make perfect) and plays it; true. A trial
    // has no next level and leaves.
    bool loadNext() override;

    // Each does what its button does; false (and no sound) when it can do nothing: during the
    // start signal, while a brick is held, after the clear, or with nothing to undo, redo or
    // reset.
    bool undo();
    bool redo();
    bool reset();

    // Shows the next drag of an optimal solution from the position being played (the hint
    // button, H, a gamepad's Y): at once, or when its search is done, with the button showing
    // that it is thinking meanwhile. False, and nothing happens, when no drag can be made now:
    // during the start signal, while a brick is held, after the clear.
    bool showHint();
    // The hint on the board, for tests and tools; nullptr before onCreate and after onDestroy.
    const HintPresenter* hints() const { return hints_.get(); }

    // The attempt being played.
    const PlayModel& attempt() const { return model_; }
    // The play time in whole seconds, as the bar shows it.
    long long playSeconds() const;

    Board* ge = nullptr;
    int stageIdx = 1;
    int levelIdx = 1;

    // The layout's root, for tests and tools; nullptr before onCreate and after onDestroy.
    platform::DisplayObject* root() const { return root_; }

private:
    enum class Phase { Starting, Playing, Cleared };

    bool onButton(const TuiEvent& e);
    void openPause();
    // Keyboard play: arrow keys, Tab and Shift+Tab select a brick; Space or Return picks it up,
    // then the arrow keys move it a cell at a time; Space, Return or Escape put it down.
    bool playWithKeys(const platform::KeyEvent& e);
    void onUndoButton(const TuiEvent& e);
    void onBoardNotice(const BoardNotice& notice);
    void onLoaded();
    void onStartSignalEnded();
    void onCleared(const BoardNotice& notice);
    // The clear sign, once the water reaches the top door, then the clear popup.
    void showClearSign();
    // Moves the sign where it hides the least of the water; the scale it is to be shown at.
    double placeClearSignAwayFromWater();
    void loadLevel();
    void place();
    std::string title() const;
    void showTutorial(bool show);
    bool takeStep(std::optional<PlayStep> step);
    bool canStep() const;

    // The bar: texts and which buttons can act.
    void refreshBar();
    void showTime();
    // The clock runs while the level is played with no popup over it and the game is not
    // suspended; the timer label follows it second by second.
    void updateClock();
    void scheduleClockTick();
    void cancelTimer(uint64_t& timer);
    double now() const;

    platform::DisplayObject* root_ = nullptr;
    platform::DisplayObject* lblTitle_ = nullptr;
    platform::DisplayObject* lblTimer_ = nullptr;
    platform::DisplayObject* lblDrags_ = nullptr;
    platform::DisplayObject* lblPar_ = nullptr;
    platform::DisplayObject* sprGo_ = nullptr;
    platform::DisplayObject* sprClear_ = nullptr;
    platform::DisplayObject* sprTips_ = nullptr;
    platform::DisplayObject* sprHand_ = nullptr;
    platform::DisplayObject* btnPause_ = nullptr;
    platform::PushButton* btnUndo_ = nullptr;
    platform::PushButton* btnRedo_ = nullptr;
    platform::PushButton* btnHint_ = nullptr;
    std::optional<double> handOrgX_, handOrgY_;
    std::optional<platform::Vec2> signHome_;  // the clear sign's place in the layout
    TransitionHandlePtr timerPulse_, handSweep_, goSign_, clearSign_;

    // Set when a stage maker board is played instead of a level of the game.
    std::optional<TrialParams> trial_;
    PlayModel model_;
    std::unique_ptr<HintPresenter> hints_;
    Phase phase_ = Phase::Starting;
    int overlays_ = 0;
    bool suspended_ = false;
    uint64_t systemListener_ = 0;
    uint64_t clockTimer_ = 0;
    uint64_t holdTimer_ = 0;
    bool heldToReset_ = false;
    // The keys have chosen bricks in this visit: a new level starts with its first one chosen.
    bool playingWithKeys_ = false;
    // What the screen recorded of the last clear, for the clear popup.
    GamePopupParams cleared_;
    // The handle the clear and pause popups get; it expires when the screen is destroyed.
    LevelSessionAnchor session_{*this};
};

}  // namespace sluice::game

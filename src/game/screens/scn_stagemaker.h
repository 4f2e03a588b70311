#pragma once
// The stage maker: the level editor. One board, started empty in Edit Mode, whose cells are
// painted with the current item; Play Mode tries the level by dragging bricks, without the
// clear test. Buttons change the size, the mode and the current item, open the item picker,
// save, load and start boards, check a board with the solver, play it as a level, and pass it
// on as a level code through the clipboard. Back (and Escape) leads to the main menu, asking
// first when the board has changes that are not saved.

#include <any>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "common/tui/tui_event.h"
#include "platform/scene/scene_manager.h"
#include "rules/board/grid.h"
#include "rules/levels/level_code.h"
#include "rules/levels/solver.h"

namespace sluice::platform {
class DisplayObject;
struct TouchEvent;
}  // namespace sluice::platform

namespace sluice::game {

class Board;

// Tips of the save and load prompts.
inline constexpr const char* TIP_BAD_ID = "Invalid id";
inline constexpr const char* TIP_NOT_FOUND = "Not found";
inline constexpr const char* TIP_SAVED = "Saved";
inline constexpr const char* TIP_SAVE_FAILED = "Save failed";
// Tips of the check, the test and the level codes.
inline constexpr const char* TIP_CHECKING = "Checking...";
inline constexpr const char* TIP_CHECK_STOPPED = "Check stopped";
inline constexpr const char* TIP_NOTHING_TO_PLAY = "No cells to play";
inline constexpr const char* TIP_CODE_COPIED = "Level code copied";
inline constexpr const char* TIP_COPY_FAILED = "Cannot copy";
inline constexpr const char* TIP_IMPORTED = "Level imported";
// The question before leaving with unsaved changes, and its buttons (1 leaves).
inline constexpr const char* LEAVE_TITLE = "Leave without saving?";
inline constexpr const char* LEAVE_MESSAGE = "The changes to this board will be lost.";

// The words of a check's result: "Solvable in 7 drags", "No way through", "Already open",
// "No top door", "No bottom door", or "Too big to check" when the search met its limit.
std::string checkResultText(const SolveResult& result);
// The tip for a level code that cannot be shared or read.
std::string levelCodeErrorText(LevelCodeError error);

class ScnStageMaker : public platform::Scene {
public:
    // Boards the check solves at once, on the event thread; a board that needs more is
    // searched again on a worker thread, with the "Checking..." tip up.
    static constexpr std::size_t QUICK_CHECK_STATES = 10'000;

    ScnStageMaker();
    ~ScnStageMaker() override;

    void onCreate(const std::any& params) override;
    void onDestroy() override;
    std::string backButtonId() const override { return "btnBack"; }

    // Redraws the board, centres it (40 below the middle) and shows the mode, what a tap paints
    // and the current item, and the check's result while the board is the one checked.
    void updateView();
    int currentItem() const { return currentItem_; }

    // The answers of the prompts: the brick id, the id to save under, the id to load, a code.
    void setCurrentItem(int code);
    void saveAs(const std::string& id);
    void loadFrom(const std::string& id);
    void importCode(const std::string& text);

    // What the buttons do beyond the simple ones.
    void leave();
    void check();
    void testPlay();
    void exportCode();
    void askForCode();

    // True when the board differs from the one last saved, loaded or started.
    bool hasUnsavedChanges() const;
    // True while a check runs on the worker thread.
    bool checking() const;

    Board* ge = nullptr;
    // The layout's root, for tests and tools; nullptr before onCreate and after onDestroy.
    platform::DisplayObject* root() const { return root_; }

private:
    bool onButton(const TuiEvent& e);
    void onButtonPressed(const std::string& id);
    void paint(const platform::TouchEvent& e);
    void openItemPicker();
    void restore(const std::any& params);
    void showBoard(const Grid& board);
    void goToMenu();
    void startLongCheck(const Grid& board);
    void finishCheck(const Grid& board, const SolveResult& result);
    void stopCheck();
    void showCheckState();

    platform::DisplayObject* root_ = nullptr;
    platform::DisplayObject* lblMode_ = nullptr;
    platform::DisplayObject* lblItem_ = nullptr;
    platform::DisplayObject* lblPaint_ = nullptr;
    platform::DisplayObject* lblCheck_ = nullptr;
    platform::DisplayObject* checkLabel_ = nullptr;  // the face of btnCheck, which reads Stop meanwhile
    int currentItem_ = 0;
    Grid saved_;
    int leaveAlert_ = 0;

    // The board last checked and what the check found.
    struct Checked {
        Grid board;
        SolveResult result;
    };
    std::optional<Checked> checked_;
    // The long check running: the board it checks and its stop flag.
    struct Running {
        Grid board;
        std::shared_ptr<std::atomic<bool>> stop;
    };
    std::optional<Running> check_;
    std::weak_ptr<platform::DisplayObject> checkingTip_;
};

}  // namespace sluice::game

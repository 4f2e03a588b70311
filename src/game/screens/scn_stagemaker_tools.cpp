// The stage maker's ways out and checks: leaving for the main menu, checking a board with the
// solver (on a worker thread when it takes long), playing it as a level, and level codes.

#include "common/popup/pop_input.h"
#include "common/tui/layout_object.h"
#include "common/tui/mgr_tui.h"
#include "game/board/board.h"
#include "game/board/constant.h"
#include "game/flow/change_screen.h"
#include "game/flow/screen_names.h"
#include "game/screens/scn_stagemaker.h"
#include "platform/alert/alert_manager.h"
#include "platform/app/platform.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {
namespace {

// A pasted text longer than this is not even put into the prompt: no code is half as long.
constexpr std::size_t kMaxPastedText = 4096;

}  // namespace

std::string checkResultText(const SolveResult& result) {
    switch (result.status) {
        case LevelStatus::Solved:
            return "Solvable in " + std::to_string(result.drags) + (result.drags == 1 ? " drag" : " drags");
        case LevelStatus::Unsolvable: return "No way through";
        case LevelStatus::JoinedAtStart: return "Already open";
        case LevelStatus::NoTopDoor: return "No top door";
        case LevelStatus::NoBottomDoor: return "No bottom door";
        case LevelStatus::Unknown: break;
    }
    return "Too big to check";
}

std::string levelCodeErrorText(LevelCodeError error) {
    switch (error) {
        case LevelCodeError::NothingToShare: return "No cells to share";
        case LevelCodeError::Broken: return "Not a level code, or a broken one";
        case LevelCodeError::UnknownVersion: return "Level code of another version";
        case LevelCodeError::TooLong: return "Level code too long";
        case LevelCodeError::Impossible: return "Level code of an impossible board";
    }
    return "Not a level code";
}

// ---- leaving ----

void ScnStageMaker::leave() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!hasUnsavedChanges() || !rt) {
        goToMenu();
        return;
    }
    if (leaveAlert_) return;
    leaveAlert_ = rt->alerts().show(LEAVE_TITLE, LEAVE_MESSAGE, {"Leave", "Cancel"}, [this, alive = view().weak_from_this()](int button) {
        if (alive.expired()) return;
        leaveAlert_ = 0;
        if (button == 1) goToMenu();
    });
}

void ScnStageMaker::goToMenu() {
    stopCheck();
    crossFadeTo("scn_stagemaker", SCN_MAINMENU);
}

// ---- the check ----

bool ScnStageMaker::checking() const { return check_.has_value(); }

void ScnStageMaker::check() {
    // Pressed again while a check runs, the button stops it.
    if (checking()) {
        stopCheck();
        mgr_tui.showTip(TIP_CHECK_STOPPED);
        return;
    }
    const Grid board = ge->grid();
    if (checked_ && checked_->board == board) {
        mgr_tui.showTip(checkResultText(checked_->result));
        return;
    }
    // Most boards are answered by a short search at once; only a board that needs more goes to
    // the worker, so the answer never waits on the clock for a small one.
    SolveOptions quick;
    quick.maxStates = QUICK_CHECK_STATES;
    const SolveResult result = solveLevel(board, quick);
    if (result.status == LevelStatus::Unknown) {
        startLongCheck(board);
    } else {
        finishCheck(board, result);
    }
}

void ScnStageMaker::startLongCheck(const Grid& board) {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    check_ = Running{board, stop};
    // The worker sees only its own copy of the board. A check stopped meanwhile (also by the
    // screen going) drops its answer without touching the screen.
    rt->background().run([this, board, stop]() -> platform::MainQueue::Task {
        SolveOptions options;
        options.stop = stop.get();
        SolveResult result;
        try {
            result = solveLevel(board, options);
        } catch (const std::exception&) {
            result = SolveResult{};
            result.status = LevelStatus::Unknown;
        }
        return [this, board, stop, result = std::move(result)] {
            if (!stop->load()) finishCheck(board, result);
        };
    });
    if (platform::Group* tip = mgr_tui.showStayingTip(TIP_CHECKING)) checkingTip_ = tip->weak_from_this();
    showCheckState();
}

void ScnStageMaker::finishCheck(const Grid& board, const SolveResult& result) {
    stopCheck();
    checked_ = Checked{board, result};
    mgr_tui.showTip(checkResultText(result));
    updateView();
}

void ScnStageMaker::stopCheck() {
    if (check_) *check_->stop = true;
    check_.reset();
    if (auto tip = checkingTip_.lock()) tip->removeSelf();
    checkingTip_.reset();
}

void ScnStageMaker::showCheckState() {
    // A check of a board that has changed since is of no use: stopped, and its answer dropped.
    if (check_ && check_->board != ge->grid()) stopCheck();
    if (checked_ && checked_->board != ge->grid()) checked_.reset();
    if (lblCheck_) {
        tui_setText(*lblCheck_, checking() ? std::string(TIP_CHECKING) : checked_ ? checkResultText(checked_->result) : std::string());
    }
    if (checkLabel_) tui_setText(*checkLabel_, checking() ? "Stop" : "Check");
}

// ---- the test ----

void ScnStageMaker::testPlay() {
    if (ge->getMapWidth() < 1 || ge->getMapHeight() < 1) {
        mgr_tui.showTip(TIP_NOTHING_TO_PLAY);
        return;
    }
    stopCheck();
    TrialParams trial{.par = {}, .back = {ge->grid(), ge->mode, currentItem_, saved_}};
    if (checked_ && checked_->result.status == LevelStatus::Solved) trial.par = checked_->result.drags;
    changeScreen("scn_stagemaker", SCN_GAME,
                 {.effect = platform::SceneEffect::CrossFade, .time = MENU_CROSSFADE_MS, .params = GameSceneParams{.trial = trial}});
}

// ---- level codes ----

void ScnStageMaker::exportCode() {
    const auto code = encodeLevelCode(ge->grid());
    if (const auto* error = std::get_if<LevelCodeError>(&code)) {
        mgr_tui.showTip(levelCodeErrorText(*error));
        return;
    }
    const bool copied = platform::hasCurrent() && platform::current().clipboard().setText(std::get<std::string>(code));
    mgr_tui.showTip(copied ? TIP_CODE_COPIED : TIP_COPY_FAILED);
}

void ScnStageMaker::askForCode() {
    // The prompt comes with what the clipboard holds, so a copied code needs one Ok.
    std::string pasted = platform::hasCurrent() ? platform::current().clipboard().text() : std::string();
    if (pasted.size() > kMaxPastedText) pasted.clear();
    showTextPrompt({.title = "Import", .msg = "Paste a level code.", .onOk = [this](const std::string& text) { importCode(text); },
                    .text = pasted});
}

void ScnStageMaker::importCode(const std::string& text) {
    // A code that cannot be read changes nothing.
    auto decoded = decodeLevelCode(text);
    if (const auto* error = std::get_if<LevelCodeError>(&decoded)) {
        mgr_tui.showTip(levelCodeErrorText(*error));
        return;
    }
    ge->clear();
    showBoard(std::get<Grid>(decoded));
    mgr_tui.showTip(TIP_IMPORTED);
    updateView();
}

}  // namespace sluice::game

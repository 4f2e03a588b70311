#pragma once
// A hint on the level play screen: the next drag of an optimal solution from the position the
// attempt stands in, shown over the board as a highlight on the brick, a mark on the cell where
// the drag starts (sprHintFrom) and on the cell where that same cell must land (sprHintTo), the
// brick's outline there, the way it goes, and a hand that makes the drag again and again until
// the player acts. While a long search runs, a spinner over the hint button shows that it is
// thinking. Every hint shown for a new position counts as one hint of the attempt.
//
// The presenter owns its search and the pictures it adds; the screen owns the presenter and
// destroys it before its layout, so nothing it made outlives it, and a search that finishes
// after it is gone is dropped.

#include <memory>
#include <optional>

#include "common/transition/transition_sp.h"
#include "game/hints/hint_search.h"
#include "rules/board/grid.h"
#include "rules/levels/solver.h"
#include "rules/play/play_model.h"

namespace sluice::platform {
class DisplayObject;
class Group;
}  // namespace sluice::platform

namespace sluice::game {

class Board;

class HintPresenter {
public:
    // The pictures go into layer, above board (board coordinates follow the board's position);
    // thinking, when there is one, is shown spinning while a search runs.
    HintPresenter(Board& board, platform::Group& layer, platform::DisplayObject* thinking);
    ~HintPresenter();
    HintPresenter(const HintPresenter&) = delete;
    HintPresenter& operator=(const HintPresenter&) = delete;

    // Asks for the hint of attempt's current position: shown at once, or when its search is
    // done. Asking again for the position whose hint is shown or searched for changes nothing.
    void request(PlayModel& attempt);
    // Takes the hint away (a drag landed, undo, redo, pause, a new attempt) and forgets a search
    // still running.
    void dismiss();
    // A new attempt began: every position may count once again.
    void reset();
    // The player picked a brick up: the hand rests until the brick is put down.
    void onPicked();
    // The brick was put down: the hint goes when the position changed, else the hand goes on.
    void onDropped(const PlayModel& attempt);

    bool shown() const { return hint_.has_value(); }
    bool thinking() const { return search_.searching(); }
    // The drag shown.
    const std::optional<Drag>& hint() const { return hint_; }

private:
    void onFound(std::optional<Drag> drag);
    void show(const Drag& drag, const Grid& position);
    void startHand();
    void stopHand();
    void showThinking(bool on);
    void removePictures();
    platform::Group* layer() const;

    Board& board_;
    std::weak_ptr<platform::DisplayObject> layer_;
    std::weak_ptr<platform::DisplayObject> thinking_;
    HintSearch search_;
    PlayModel* attempt_ = nullptr;          // the attempt whose search runs
    std::optional<Grid> searchedFor_;       // the position of the search running
    std::optional<Grid> shownFor_;          // the position of the hint shown
    std::optional<Grid> countedFor_;        // the last position a hint was counted for
    std::optional<Drag> hint_;
    std::weak_ptr<platform::DisplayObject> pictures_;  // the group of the hint's pictures
    std::weak_ptr<platform::DisplayObject> hand_;
    TransitionHandlePtr handLoop_, pulse_, spin_;
};

}  // namespace sluice::game

#include "game/hints/hint_search.h"

#include <exception>
#include <utility>

#include "common/log/log.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

HintSearch::~HintSearch() { cancel(); }

void HintSearch::cancel() {
    // The worker's search reads the flag and stops; its result, if it comes, is dropped.
    if (stop_) *stop_ = true;
    stop_.reset();
    found_ = nullptr;
}

void HintSearch::find(const Grid& board, Found found) {
    cancel();
    platform::Runtime* rt = platform::Runtime::current();
    SolveResult small = solveLevel(board, rt ? SolveOptions{.maxStates = AT_ONCE_STATES} : SolveOptions{});
    if (!rt || small.status != LevelStatus::Unknown) {
        if (small.status != LevelStatus::Solved) log.error("hint: no drag to show,", statusName(small.status));
        found(firstDragOf(std::move(small)));
        return;
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    found_ = std::move(found);
    // The worker sees only its own copy of the board. A search forgotten meanwhile (also by the
    // search going) delivers nothing and touches nothing of it.
    rt->background().run([this, board, stop]() -> platform::MainQueue::Task {
        std::optional<Drag> drag;
        bool failed = false;
        try {
            drag = nextOptimalDrag(board, SolveOptions{.stop = stop.get()});
        } catch (const std::exception&) {
            failed = true;
        }
        return [this, stop, drag = std::move(drag), failed]() mutable {
            if (*stop) return;
            if (failed) log.error("hint: the search failed");
            deliver(std::move(drag));
        };
    });
}

void HintSearch::deliver(std::optional<Drag> drag) {
    stop_.reset();
    Found found = std::move(found_);
    found_ = nullptr;
    if (!drag) log.error("hint: the search found no drag");
    if (found) found(std::move(drag));
}

}  // namespace sluice::game

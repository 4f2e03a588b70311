#include "game/hints/hint_search.h"

#include <exception>
#include <utility>

#include "common/log/log.h"
#include "platform/runtime/runtime.h"

namespace sluice::game {

namespace {

// The first drag of a search's solution; nothing when there is none to show.
std::optional<Drag> firstDrag(SolveResult&& result) {
    if (result.status != LevelStatus::Solved || result.solution.empty()) return std::nullopt;
    return std::move(result.solution.front());
}

}  // namespace

HintSearch::HintSearch() : self_(std::make_shared<HintSearch*>(this)) {}

HintSearch::~HintSearch() { cancel(); }

void HintSearch::cancel() {
    ++generation_;
    searching_ = false;
    found_ = nullptr;
}

void HintSearch::find(const Grid& board, Found found) {
    cancel();
    platform::Runtime* rt = platform::Runtime::current();
    SolveResult small = solveLevel(board, rt ? SolveOptions{.maxStates = AT_ONCE_STATES} : SolveOptions{});
    if (small.status != LevelStatus::Unknown) {
        if (small.status != LevelStatus::Solved) log.error("hint: no drag to show,", statusName(small.status));
        found(firstDrag(std::move(small)));
        return;
    }
    searching_ = true;
    found_ = std::move(found);
    const unsigned generation = generation_;
    std::weak_ptr<HintSearch*> weak = self_;
    // The worker sees only its own copy of the board.
    rt->background().run([board, weak, generation]() -> platform::MainQueue::Task {
        std::optional<Drag> drag;
        bool failed = false;
        try {
            drag = nextOptimalDrag(board);
        } catch (const std::exception&) {
            failed = true;
        }
        return [weak, generation, drag = std::move(drag), failed]() mutable {
            const auto self = weak.lock();
            if (!self) return;
            if (failed) log.error("hint: the search failed");
            (*self)->deliver(generation, std::move(drag));
        };
    });
}

void HintSearch::deliver(unsigned generation, std::optional<Drag> drag) {
    if (generation != generation_ || !searching_) return;
    searching_ = false;
    Found found = std::move(found_);
    found_ = nullptr;
    if (!drag) log.error("hint: the search found no drag");
    if (found) found(std::move(drag));
}

}  // namespace sluice::game

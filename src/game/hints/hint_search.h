#pragma once
// Finds the next drag of an optimal solution for a hint without holding up the event thread: a
// search small enough for a fraction of a frame runs at once, a larger one on the background
// worker, its result handed back on the event thread. Which of the two a board takes depends on
// the boards searched, not on the clock, so the same board always takes the same way.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "rules/board/grid.h"
#include "rules/levels/solver.h"

namespace sluice::game {

class HintSearch {
public:
    // What a search found: the drag to show, or nothing when no drag is needed or none exists.
    using Found = std::function<void(std::optional<Drag>)>;

    // Searches that meet more boards than this go to the worker: a few milliseconds of a 33 ms
    // frame at the million boards a second the solver searches on a busy desktop.
    static constexpr std::size_t AT_ONCE_STATES = 5'000;

    HintSearch() = default;
    // Forgets a search still running; its result is never delivered.
    ~HintSearch();
    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Searches from board and calls found on the event thread: before returning when the search
    // is small, later otherwise. A search still running is forgotten first. Without a runtime
    // the whole search runs at once.
    void find(const Grid& board, Found found);
    // True from a find that went to the worker until its result is delivered or forgotten.
    bool searching() const { return stop_ != nullptr; }
    // Forgets a search still running, and stops it.
    void cancel();

private:
    void deliver(std::optional<Drag> drag);

    std::shared_ptr<std::atomic<bool>> stop_;  // the search on the worker: its stop flag
    Found found_;
};

}  // namespace sluice::game

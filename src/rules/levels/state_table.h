#pragma once
// The set of puzzle states a search has met: states stored once, back to back, each with the
// state it was first reached from. Open addressing over state numbers keeps it small.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rules/levels/puzzle.h"

namespace sluice::game {

class StateTable {
public:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    explicit StateTable(std::size_t stateSize);

    std::size_t size() const { return parents_.size(); }
    std::span<const CellIndex> state(std::uint32_t n) const {
        return {cells_.data() + static_cast<std::size_t>(n) * stateSize_, stateSize_};
    }
    std::uint32_t parent(std::uint32_t n) const { return parents_[n]; }
    // The number of state, or nothing when it was never added.
    std::optional<std::uint32_t> find(std::span<const CellIndex> state) const;
    // Adds state (which must be new) reached from parent; returns its number.
    std::uint32_t add(std::span<const CellIndex> state, std::uint32_t parent);
    // The states from the first one added to n, following the parents.
    std::vector<PuzzleState> pathTo(std::uint32_t n) const;

private:
    std::size_t hashOf(std::span<const CellIndex> state) const;
    std::size_t slotOf(std::span<const CellIndex> state) const;
    void grow();

    std::size_t stateSize_;
    std::vector<CellIndex> cells_;
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace sluice::game

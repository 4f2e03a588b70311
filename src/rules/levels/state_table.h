#pragma once
// The set of puzzle states a search has met: states stored once, back to back, each with the
// state it was first reached from. Open addressing over state numbers keeps it small; each slot
// keeps part of its state's hash, so most probes that miss compare no state.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "rules/levels/puzzle.h"

namespace sluice::game {

class StateTable {
public:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    explicit StateTable(std::size_t stateSize);

    std::size_t size() const { return parents_.size(); }
    std::span<const CellIndex> state(std::uint32_t n) const {
        return {cells_.data() + static_cast<std::size_t>(n) * stride_, stateSize_};
    }
    std::uint32_t parent(std::uint32_t n) const { return parents_[n]; }
    // The number of state, or nothing when it was never added.
    std::optional<std::uint32_t> find(std::span<const CellIndex> state) const;
    // Adds state (which must be new) reached from parent; returns its number.
    std::uint32_t add(std::span<const CellIndex> state, std::uint32_t parent);
    // Adds state reached from parent unless it is there already or the table holds limit
    // states. The state's number and whether it was added; NONE when the limit kept it out.
    std::pair<std::uint32_t, bool> insert(std::span<const CellIndex> state, std::uint32_t parent, std::size_t limit);
    // The states from the first one added to n, following the parents.
    std::vector<PuzzleState> pathTo(std::uint32_t n) const;

private:
    std::uint64_t hashOf(std::span<const CellIndex> state) const;
    // The slot that holds state, or the empty slot where it would go.
    std::size_t slotOf(std::span<const CellIndex> state, std::uint64_t hash) const;
    void grow();

    bool sameState(std::uint32_t n, std::span<const CellIndex> state) const;
    std::uint32_t store(std::span<const CellIndex> state, std::uint32_t parent, std::uint64_t hash, std::size_t slot);

    std::size_t stateSize_;
    std::size_t stride_;  // bytes per stored state: the size rounded up to whole 64-bit words
    std::vector<CellIndex> cells_;
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint64_t> slots_;  // the top half of a state's hash, then its number
};

}  // namespace sluice::game

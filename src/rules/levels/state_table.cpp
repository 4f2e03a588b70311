#include "rules/levels/state_table.h"

#include <algorithm>

namespace sluice::game {

StateTable::StateTable(std::size_t stateSize) : stateSize_(stateSize), slots_(1024, NONE) {}

std::size_t StateTable::hashOf(std::span<const CellIndex> state) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const CellIndex c : state) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t StateTable::slotOf(std::span<const CellIndex> state) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(state) & mask;
    while (slots_[slot] != NONE) {
        if (std::ranges::equal(this->state(slots_[slot]), state)) return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::optional<std::uint32_t> StateTable::find(std::span<const CellIndex> state) const {
    const std::uint32_t n = slots_[slotOf(state)];
    if (n == NONE) return std::nullopt;
    return n;
}

std::uint32_t StateTable::add(std::span<const CellIndex> state, std::uint32_t parent) {
    if ((parents_.size() + 1) * 2 > slots_.size()) grow();
    const auto n = static_cast<std::uint32_t>(parents_.size());
    cells_.insert(cells_.end(), state.begin(), state.end());
    parents_.push_back(parent);
    slots_[slotOf(state)] = n;
    return n;
}

void StateTable::grow() {
    slots_.assign(slots_.size() * 2, NONE);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t n = 0; n < parents_.size(); ++n) {
        std::size_t slot = hashOf(state(n)) & mask;
        while (slots_[slot] != NONE) slot = (slot + 1) & mask;
        slots_[slot] = n;
    }
}

std::vector<PuzzleState> StateTable::pathTo(std::uint32_t n) const {
    std::vector<PuzzleState> path;
    for (std::uint32_t at = n; at != NONE; at = parents_[at]) {
        const auto s = state(at);
        path.emplace_back(s.begin(), s.end());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace sluice::game

#pragma once
// The set of puzzle states a search has met, numbered in the order they were added, each with
// the state it was first reached from. Open addressing with the whole packed state in each slot,
// so a probe compares a state where it finds it and a lookup touches one place in memory.

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/levels/puzzle.h"

namespace sluice::game {

template <std::size_t N>
class StateTable {
public:
    using State = PackedState<N>;
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    StateTable();

    std::size_t size() const { return states_.size(); }
    const State& state(std::uint32_t n) const { return states_[n]; }
    std::uint32_t parent(std::uint32_t n) const { return parents_[n]; }
    // The number of state, or nothing when it was never added.
    std::optional<std::uint32_t> find(const State& state) const {
        const std::size_t slot = slotOf(state, hashOf(state));
        if (isEmpty(slots_[slot])) return std::nullopt;
        return slotNumbers_[slot];
    }
    // Adds state (which must be new) reached from parent; returns its number.
    std::uint32_t add(const State& state, std::uint32_t parent);
    // Adds state reached from parent unless it is there already or the table holds limit
    // states: its new number, KNOWN when it was there already, or NONE when the limit kept it
    // out. (The number of a known state is not looked up: most states a search meets are known,
    // and the lookup would be a second fetch from memory.)
    static constexpr std::uint32_t KNOWN = NONE - 1;
    std::uint32_t insert(const State& state, std::uint32_t parent, std::size_t limit) {
        return insert(state, hashOf(state), parent, limit);
    }
    // The same with the state's hash given.
    std::uint32_t insert(const State& state, std::uint64_t hash, std::uint32_t parent, std::size_t limit) {
        if (states_.size() == growAt_) grow();
        const std::size_t slot = slotOf(state, hash);
        if (!isEmpty(slots_[slot])) return KNOWN;
        if (states_.size() >= limit) return NONE;
        const auto n = static_cast<std::uint32_t>(states_.size());
        states_.push_back(state);
        parents_.push_back(parent);
        slots_[slot] = state;
        slotNumbers_[slot] = n;
        return n;
    }

    // The hash that places a state: eight anchors at a time, mixed as in a 64-bit finaliser.
    static std::uint64_t hashOf(const State& state) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const std::uint64_t word : state.words) {
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }
    // Asks the processor to fetch the slot where a state of this hash would be, so that a search
    // that looks several states up in turn waits for memory once and not for each.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }
    // The states from the first one added to n, following the parents.
    std::vector<State> pathTo(std::uint32_t n) const;

private:
    // No anchor is this large, so a slot whose first anchor is it holds no state.
    static constexpr CellIndex EMPTY_SLOT = 0xFF;
    static bool isEmpty(const State& slot) { return slot[0] == EMPTY_SLOT; }
    // The slot that holds state, or the empty slot where it would go.
    std::size_t slotOf(const State& state, std::uint64_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (!isEmpty(slots_[slot]) && !(slots_[slot] == state)) slot = (slot + 1) & mask;
        return slot;
    }
    // Twice the slots, so that the table stays at most half full and probes stay short.
    void grow();

    std::vector<State> states_;
    std::vector<std::uint32_t> parents_;
    std::vector<State> slots_;               // a state, or EMPTY as its first anchor
    std::vector<std::uint32_t> slotNumbers_;  // the number of the state in each slot
    std::size_t growAt_ = 0;                  // the number of states that fill half the slots
};

extern template class StateTable<SMALL_STATE>;
extern template class StateTable<LARGE_STATE>;

}  // namespace sluice::game

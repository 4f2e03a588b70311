/*
 * Keeps the numbered list of states and the slot array that finds them in step: growth refills the
 * slots from the list, and a path is read back through the parent numbers.
 */
#include "rules/levels/state_table.h"

#include <algorithm>

namespace sluice::game {

namespace {

// A power of two, because slots are picked with a mask of size minus one; doubling keeps it one.
constexpr std::size_t FIRST_SLOTS = 1 << 12;

}  // namespace

template <std::size_t N>
StateTable<N>::StateTable() : slots_(FIRST_SLOTS), slotNumbers_(FIRST_SLOTS), growAt_(FIRST_SLOTS / 2) {
    for (State& slot : slots_) slot.set(0, EMPTY_SLOT);
}

template <std::size_t N>
std::uint32_t StateTable<N>::add(const State& state, std::uint32_t parent) {
    return insert(state, parent, NONE);
}

template <std::size_t N>
void StateTable<N>::grow() {
    const std::size_t count = slots_.size() * 2;
    slots_.assign(count, State{});
    slotNumbers_.assign(count, 0);
    growAt_ = count / 2;
    for (State& slot : slots_) slot.set(0, EMPTY_SLOT);
    // Numbers are positions in the list, so growth leaves them and the stored parents valid.
    for (std::uint32_t n = 0; n < states_.size(); ++n) {
        const std::size_t slot = slotOf(states_[n], hashOf(states_[n]));
        slots_[slot] = states_[n];
        slotNumbers_[slot] = n;
    }
}

template <std::size_t N>
std::vector<typename StateTable<N>::State> StateTable<N>::pathTo(std::uint32_t n) const {
    std::vector<State> path;
    for (std::uint32_t at = n; at != NONE; at = parents_[at]) path.push_back(states_[at]);
    std::reverse(path.begin(), path.end());
    return path;
}

template class StateTable<SMALL_STATE>;
template class StateTable<LARGE_STATE>;

}  // namespace sluice::game

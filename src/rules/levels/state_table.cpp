#include "rules/levels/state_table.h"

#include <algorithm>
#include <cstring>

namespace sluice::game {

namespace {

constexpr std::uint64_t EMPTY = ~std::uint64_t{0};

constexpr std::uint32_t numberIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }
constexpr std::uint32_t tagIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }

}  // namespace

StateTable::StateTable(std::size_t stateSize)
    : stateSize_(stateSize), stride_((stateSize + 7) / 8 * 8), slots_(1024, EMPTY) {}

bool StateTable::sameState(std::uint32_t n, std::span<const CellIndex> state) const {
    // Stored states are padded with zeros to whole words: compare the words, the last one
    // masked to the state's bytes.
    const CellIndex* stored = cells_.data() + static_cast<std::size_t>(n) * stride_;
    std::size_t i = 0;
    for (; i + 8 <= stateSize_; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, stored + i, 8);
        std::memcpy(&b, state.data() + i, 8);
        if (a != b) return false;
    }
    if (i == stateSize_) return true;
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, stored + i, stateSize_ - i);
    std::memcpy(&b, state.data() + i, stateSize_ - i);
    return a == b;
}

std::uint64_t StateTable::hashOf(std::span<const CellIndex> state) const {
    // Eight anchors at a time, mixed as in a 64-bit finaliser.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ state.size();
    std::size_t i = 0;
    for (; i + 8 <= state.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, state.data() + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    std::uint64_t rest = 0;
    if (i < state.size()) std::memcpy(&rest, state.data() + i, state.size() - i);
    h = (h ^ rest) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

std::size_t StateTable::slotOf(std::span<const CellIndex> state, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    std::size_t slot = hash & mask;
    while (slots_[slot] != EMPTY) {
        const std::uint64_t entry = slots_[slot];
        if (tagIn(entry) == tag && sameState(numberIn(entry), state)) return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::optional<std::uint32_t> StateTable::find(std::span<const CellIndex> state) const {
    const std::uint64_t entry = slots_[slotOf(state, hashOf(state))];
    if (entry == EMPTY) return std::nullopt;
    return numberIn(entry);
}

std::uint32_t StateTable::add(std::span<const CellIndex> state, std::uint32_t parent) {
    if ((parents_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashOf(state);
    return store(state, parent, hash, slotOf(state, hash));
}

std::pair<std::uint32_t, bool> StateTable::insert(std::span<const CellIndex> state, std::uint32_t parent,
                                                  std::size_t limit) {
    if ((parents_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashOf(state);
    const std::size_t slot = slotOf(state, hash);
    if (slots_[slot] != EMPTY) return {numberIn(slots_[slot]), false};
    if (parents_.size() >= limit) return {NONE, false};
    return {store(state, parent, hash, slot), true};
}

std::uint32_t StateTable::store(std::span<const CellIndex> state, std::uint32_t parent, std::uint64_t hash,
                                std::size_t slot) {
    const auto n = static_cast<std::uint32_t>(parents_.size());
    cells_.insert(cells_.end(), state.begin(), state.end());
    cells_.resize(cells_.size() + stride_ - stateSize_, 0);
    parents_.push_back(parent);
    slots_[slot] = (hash >> 32 << 32) | n;
    return n;
}

void StateTable::grow() {
    slots_.assign(slots_.size() * 2, EMPTY);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t n = 0; n < parents_.size(); ++n) {
        const std::uint64_t hash = hashOf(state(n));
        std::size_t slot = hash & mask;
        while (slots_[slot] != EMPTY) slot = (slot + 1) & mask;
        slots_[slot] = (hash >> 32 << 32) | n;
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

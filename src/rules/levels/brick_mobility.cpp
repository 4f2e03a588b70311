#include "rules/levels/brick_mobility.h"

#include "rules/levels/puzzle.h"
#include "rules/levels/state_table.h"

namespace sluice::game {

namespace {

// Bricks that look alike share one place in a canonical state, so a brick is followed by where
// it starts: it moves at some time exactly when some reachable position has a drag that takes a
// brick of its group away from that start (it is the first drag that moves it).
template <std::size_t N>
std::optional<std::vector<int>> searchImmovable(const Puzzle& puzzle, const SolveOptions& options) {
    const auto& bricks = puzzle.bricks();
    std::vector<CellMask> leftFrom(bricks.size(), 0);  // by group: anchors a drag has taken a brick away from
    std::size_t stuck = bricks.size();
    std::vector<bool> moves(bricks.size(), false);
    const auto note = [&](std::size_t group, CellIndex from) {
        if (hasCell(leftFrom[group], from)) return;
        leftFrom[group] |= cellBit(from);
        for (std::size_t b = 0; b < bricks.size(); ++b) {
            if (moves[b] || static_cast<std::size_t>(bricks[b].group) != group || cellIndexOf(bricks[b].start) != from) continue;
            moves[b] = true;
            --stuck;
        }
    };

    PuzzleState start = puzzle.startState();
    puzzle.canonicalize(start);
    StateTable<N> table;
    table.add(puzzle.pack<N>(start), StateTable<N>::NONE);
    // A cleared board ends play: nothing moves from it, so it is not searched on.
    std::vector<bool> cleared{puzzle.isSolved(start)};
    bool capped = false;
    for (std::uint32_t at = 0; at < table.size() && stuck > 0 && !capped; ++at) {
        if (cleared[at]) continue;
        const PackedState<N> state = table.state(at);
        puzzle.forEachMove<Puzzle::MoveOrder::Cells>(state, [&](const PackedState<N>& next, std::size_t brick, auto&& solved) {
            note(static_cast<std::size_t>(bricks[brick].group), state[brick]);
            if (capped) return;
            const std::uint32_t n = table.insert(next, at, options.maxStates);
            if (n == StateTable<N>::NONE) capped = true;
            if (n < StateTable<N>::KNOWN) cleared.push_back(solved());
        });
    }
    if (stuck > 0 && capped) return std::nullopt;
    std::vector<int> codes;
    for (std::size_t b = 0; b < bricks.size(); ++b)
        if (!moves[b]) codes.push_back(bricks[b].code);
    return codes;
}

}  // namespace

std::optional<std::vector<int>> immovableBricks(const Grid& level, const SolveOptions& options) {
    const Puzzle puzzle(level);
    return withPackedSize(puzzle.bricks().size(),
                          [&](auto size) { return searchImmovable<decltype(size)::value>(puzzle, options); });
}

}  // namespace sluice::game

#pragma once
// The cells of the brick kinds the generator places, in a random orientation.

#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "rules/board/tinyutils.h"

namespace sluice::game {

// The generator's random source: the same seed gives the same levels on every system, so the
// draws below use only the engine's raw output (the standard distributions differ by library).
class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : engine_(seed) {}
    // A whole number from 0 to n - 1 (n > 0).
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[below(static_cast<int>(i))]);
    }

private:
    std::mt19937_64 engine_;
};

// Every distinct orientation of a brick of kind (see isBrickKind): the offsets of its cells in
// grid order, the smallest x and y being 0. Empty for an unknown kind.
std::vector<std::vector<GridPos>> brickOrientations(std::string_view kind);

}  // namespace sluice::game

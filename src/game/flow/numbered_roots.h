#pragma once
// The layout roots a screen builds one per number, 1..N (the stage pages, the level items), and
// the number of a root when one of its buttons reports. The screen's layout tree owns them.

#include <array>
#include <cstddef>

namespace sluice::platform {
class DisplayObject;
}

namespace sluice::game {

template <std::size_t N>
class NumberedRoots {
public:
    // nullptr for a number that is out of range or not built.
    platform::DisplayObject* at(int number) const {
        return number >= 1 && number <= static_cast<int>(N) ? roots_[number - 1] : nullptr;
    }
    void set(int number, platform::DisplayObject* root) {
        if (number >= 1 && number <= static_cast<int>(N)) roots_[number - 1] = root;
    }
    // 0 for an object that is none of the roots.
    int numberOf(const platform::DisplayObject* root) const {
        for (std::size_t i = 0; i < N; ++i) {
            if (root && roots_[i] == root) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    void clear() { roots_.fill(nullptr); }

private:
    std::array<platform::DisplayObject*, N> roots_{};
};

}  // namespace sluice::game

#pragma once
// The process's seeded random generator. A run started with a fixed seed (--seed) keeps it
// whatever the game seeds with later, so scripted runs repeat exactly.

#include <cstdint>
#include <optional>
#include <random>

namespace sluice::platform {

class Random {
public:
    static Random& instance();

    void seed(uint64_t value);
    // Every later seed() uses this value instead (nothing: back to the caller's values).
    void setFixedSeed(std::optional<uint64_t> value);
    uint64_t lastSeed() const { return lastSeed_; }

    // A whole number from lo to hi, both included.
    int64_t between(int64_t lo, int64_t hi);
    // A number in [0, 1).
    double uniform();

private:
    std::mt19937_64 engine_{1};
    std::optional<uint64_t> fixed_;
    uint64_t lastSeed_ = 1;
};

}  // namespace sluice::platform

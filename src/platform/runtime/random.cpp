/*
 * Both kinds of draw advance one shared engine, so an extra draw anywhere shifts the numbers that
 * follow until the next seed.
 */
#include "platform/runtime/random.h"

#include <utility>

namespace sluice::platform {

Random& Random::instance() {
    static Random r;
    return r;
}

void Random::seed(uint64_t value) {
    lastSeed_ = fixed_.value_or(value);
    engine_.seed(lastSeed_);
}

void Random::setFixedSeed(std::optional<uint64_t> value) {
    fixed_ = value;
    // Clearing the fixed value leaves the engine's sequence running as it is.
    if (fixed_) seed(*fixed_);
}

int64_t Random::between(int64_t lo, int64_t hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int64_t>(lo, hi)(engine_);
}

double Random::uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

}  // namespace sluice::platform

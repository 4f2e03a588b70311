/*
 * Pure curve functions that map a tween's progress to eased progress, with a look-up from a
 * curve's name to its function pointer. The curves share no state. Each gives 0 at 0 and 1 at 1,
 * so a tween meets its start and end values whichever curve it uses.
 */
#include "platform/tween/easing.h"

#include <cmath>
#include <utility>

namespace sluice::platform::easing {
namespace {
// Sets how far the back curves overshoot: inBack falls to about -0.1 near p = 0.42 before it
// rises.
constexpr double kBack = 1.70158;
}

double linear(double p) { return p; }
double inQuad(double p) { return p * p; }
double outQuad(double p) { return p * (2 - p); }
double inOutQuad(double p) { return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p; }
double inCubic(double p) { return p * p * p; }
double outCubic(double p) {
    const double q = p - 1;
    return q * q * q + 1;
}
double inOutCubic(double p) {
    return p < 0.5 ? 4 * p * p * p : (p - 1) * (2 * p - 2) * (2 * p - 2) + 1;
}
// The power alone gives 2^-10, about 0.001, at p = 0, so the guard supplies an exact 0.
double inExpo(double p) { return p <= 0 ? 0 : std::pow(2, 10 * (p - 1)); }
double outExpo(double p) { return p >= 1 ? 1 : 1 - std::pow(2, -10 * p); }
double inOutExpo(double p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return p < 0.5 ? std::pow(2, 20 * p - 10) / 2 : (2 - std::pow(2, -20 * p + 10)) / 2;
}
double inBack(double p) { return p * p * ((kBack + 1) * p - kBack); }
double outBack(double p) {
    const double q = p - 1;
    return q * q * ((kBack + 1) * q + kBack) + 1;
}
double inOutBack(double p) {
    // Each half is drawn at half height; the larger factor keeps its overshoot near 0.1.
    const double s = kBack * 1.525;
    if (p < 0.5) {
        const double q = 2 * p;
        return q * q * ((s + 1) * q - s) / 2;
    }
    const double q = 2 * p - 2;
    return (q * q * ((s + 1) * q + s) + 2) / 2;
}

Easing byName(const std::string& full) {
    // Strips the prefix only at the very start; the match is case-sensitive.
    std::string name = full.rfind("easing.", 0) == 0 ? full.substr(7) : full;
    static const std::pair<const char*, Easing> table[] = {
        {"linear", linear},       {"inQuad", inQuad},       {"outQuad", outQuad},
        {"inOutQuad", inOutQuad}, {"inCubic", inCubic},     {"outCubic", outCubic},
        {"inOutCubic", inOutCubic}, {"inExpo", inExpo},     {"outExpo", outExpo},
        {"inOutExpo", inOutExpo}, {"inBack", inBack},       {"outBack", outBack},
        {"inOutBack", inOutBack},
    };
    for (const auto& [n, f] : table) {
        if (name == n) return f;
    }
    return nullptr;
}

}  // namespace sluice::platform::easing

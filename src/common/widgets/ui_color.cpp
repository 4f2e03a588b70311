/*
 * Builds an 8-bit colour from optional components, with 255 for absent or non-finite ones.
 */
#include "common/widgets/ui_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sluice {
namespace {

uint8_t component(const ColorComponent& value) {
    if (!value || !std::isfinite(*value)) return 255;
    // Clamped before rounding, so -3 gives 0 and 300 gives 255.
    return static_cast<uint8_t>(std::lround(std::clamp(*value, 0.0, 255.0)));
}

}  // namespace

platform::Color colorFromComponents(ColorComponent r, ColorComponent g, ColorComponent b, ColorComponent a) {
    return platform::Color{component(r), component(g), component(b), component(a)};
}

}  // namespace sluice

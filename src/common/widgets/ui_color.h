#pragma once
// Colours as the widgets take them: red, green, blue and alpha on a 0..255 scale, where a
// missing or unusable component counts as 255.

#include <optional>

#include "platform/core/geometry.h"

namespace sluice {

using ColorComponent = std::optional<double>;

// A missing or non-finite component gives 255; others are rounded and held to 0..255.
platform::Color colorFromComponents(ColorComponent r = {}, ColorComponent g = {}, ColorComponent b = {},
                                    ColorComponent a = {});

}  // namespace sluice

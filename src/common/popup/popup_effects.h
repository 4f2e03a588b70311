#pragma once
// The entrance and exit effects of popups: for each effect name, the values the popup's view
// starts from when it is shown and the values it is moved to when it is hidden. The view rests
// at position (0, 0), scales 1, rotation 0 and opacity 1; properties a row does not list keep
// their values.

#include <string>
#include <utility>
#include <vector>

#include "platform/tween/tween.h"

namespace sluice {

using PropertyValues = std::vector<std::pair<platform::TweenProperty, double>>;

struct PopupEffect {
    PropertyValues show;  // start values of the entrance
    PropertyValues hide;  // end values of the exit
};

// The effect of that exact name (case counts) for a content area of W by H; false for "" and
// for names that are not effects.
bool findPopupEffect(const std::string& name, double W, double H, PopupEffect& out);

// The resting value of a view property.
double restingValue(platform::TweenProperty property);

}  // namespace sluice

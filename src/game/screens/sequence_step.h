#pragma once
// One step of a transition sequence from its time and values (every other field at its default).

#include <initializer_list>
#include <utility>

#include "common/transition/transition_sp.h"

namespace sluice::game {

inline TransitionStep sequenceStep(double time,
                                   std::initializer_list<std::pair<platform::TweenProperty, double>> values = {}) {
    TransitionStep step;
    step.time = time;
    step.values = values;
    return step;
}

}  // namespace sluice::game

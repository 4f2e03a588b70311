#pragma once
// Easing curves: progress 0..1 in, eased progress out (the back family overshoots).

#include <string>

namespace sluice::platform {

using Easing = double (*)(double);

namespace easing {
double linear(double p);
double inQuad(double p);
double outQuad(double p);
double inOutQuad(double p);
double inCubic(double p);
double outCubic(double p);
double inOutCubic(double p);
double inExpo(double p);
double outExpo(double p);
double inOutExpo(double p);
double inBack(double p);
double outBack(double p);
double inOutBack(double p);

// By name ("outQuad" or "easing.outQuad"); nullptr for an unknown name.
Easing byName(const std::string& name);
}  // namespace easing

}  // namespace sluice::platform

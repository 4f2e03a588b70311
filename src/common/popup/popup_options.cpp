/*
 * Reads popup options from loosely typed JSON and brings times and opacities into a usable range.
 * The readers start from a record holding the defaults and overwrite a field when its key has the
 * right type. They do not check ranges; effectTime and backdropAlpha do that separately.
 */
#include "common/popup/popup_options.h"

#include <algorithm>
#include <cmath>

namespace sluice {
namespace {

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The type of out selects the JSON type accepted: for a double, integers count too, while the text
// "400" is ignored and out keeps its value.
template <class T>
void take(const Json& object, const char* key, T& out) {
    const Json* v = member(object, key);
    if (!v) return;
    if constexpr (std::is_same_v<T, double>) {
        if (v->is_number()) out = v->get<double>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v->is_boolean()) out = v->get<bool>();
    } else {
        if (v->is_string()) out = v->get<std::string>();
    }
}

platform::Easing easingOf(const Json& object) {
    const Json* v = member(object, "transition");
    if (!v || !v->is_string()) return platform::easing::linear;
    platform::Easing e = platform::easing::byName(v->get<std::string>());
    // An unknown name gives an empty Easing, which is replaced here.
    return e ? e : platform::easing::linear;
}

}  // namespace

ShowOptions showOptionsFromJson(const Json& options) {
    ShowOptions out;
    // A null leaves the any empty instead of holding a null Json.
    if (const Json* params = member(options, "params"); params && !params->is_null()) out.params = *params;
    take(options, "time", out.time);
    take(options, "bgalpha", out.bgalpha);
    take(options, "effect", out.effect);
    take(options, "isModal", out.isModal);
    take(options, "isHidebg", out.isHidebg);
    out.transition = easingOf(options);
    return out;
}

HideOptions hideOptionsFromJson(const Json& options) {
    HideOptions out;
    take(options, "time", out.time);
    take(options, "effect", out.effect);
    out.transition = easingOf(options);
    return out;
}

double effectTime(double time) { return std::isfinite(time) && time >= 0 ? time : 400; }

// Finiteness is tested first because clamp would let a NaN through. So 1.7 becomes 1, but infinity
// becomes 0.5.
double backdropAlpha(double alpha) { return std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.5; }

}  // namespace sluice

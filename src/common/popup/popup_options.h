#pragma once
// The options of showing and hiding a popup. Callers in code fill the records directly; options
// that arrive as JSON (scripts, data files) go through the readers below, where a value of the
// wrong type counts as absent and its default stands.
//
// JSON form: {"params": any, "time": number, "bgalpha": number, "effect": string,
// "isModal": boolean, "isHidebg": boolean, "transition": easing name such as "outQuad"}.
// "params" reaches the popup as the JSON value itself (a Json in the std::any); a transition
// that names no known easing is linear.

#include <any>
#include <string>

#include "base/json.h"
#include "platform/tween/easing.h"

namespace sluice {

struct ShowOptions {
    std::any params{};  // given to onCreate, onWillEnter and onEnter
    double time = 400;    // ms of the entrance effect and the backdrop fade
    double bgalpha = 0.5; // opacity of the modal backdrop
    std::string effect{};  // "" or an unknown name: no effect
    bool isModal = false; // a backdrop behind the popup takes every touch
    bool isHidebg = false;  // with isModal: the backdrop is drawn nearly invisible (0.01)
    platform::Easing transition = platform::easing::linear;
};

struct HideOptions {
    double time = 400;
    std::string effect{};
    platform::Easing transition = platform::easing::linear;
};

ShowOptions showOptionsFromJson(const Json& options);
// A "params" key is accepted and has no effect.
HideOptions hideOptionsFromJson(const Json& options);

// A time as the manager uses it: a time that is negative or not finite gives the default.
double effectTime(double time);
// An opacity held to 0..1; one that is not finite gives the default.
double backdropAlpha(double alpha);

}  // namespace sluice

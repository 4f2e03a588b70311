#pragma once
// Something the player presses (a button): it shows that the pointer is over it and that the
// keyboard's focus is on it. The touch dispatcher finds it under the pointer; the keyboard's
// focus moves between those of the screen in front.

namespace sluice::platform {

class Pressable {
public:
    virtual ~Pressable() = default;
    // It would act on a press now (shown and enabled).
    virtual bool pressable() const = 0;
    virtual void setHovered(bool hovered) = 0;
    virtual void setFocused(bool focused) = 0;
};

}  // namespace sluice::platform

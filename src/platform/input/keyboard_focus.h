#pragma once
// Where typed text and keys go: the object with the keyboard focus, else listeners (the
// on-screen keyboard of the simulator, the keys that reach the screen or popup in front).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/input/keys.h"

namespace sluice::platform {

// Implemented by display objects that edit text.
class TextInputReceiver {
public:
    virtual ~TextInputReceiver() = default;
    virtual void receiveText(const std::string& utf8) = 0;
    virtual void receiveKey(Key key) = 0;
    // Called when the focus moves away.
    virtual void focusLost() {}
};

class KeyboardFocus {
public:
    using ListenerId = uint64_t;

    // The object must be a TextInputReceiver; nullptr clears the focus.
    void setFocus(DisplayObject* object);
    DisplayObject* focused() const;

    // Text typed on a keyboard (or by a script step). False when nothing took it.
    bool typeText(const std::string& utf8);
    // A key goes to the object with the focus (all but Escape, which is never text editing's),
    // else to the listeners. False when nothing took it.
    bool pressKey(const KeyEvent& event);
    bool pressKey(Key key) { return pressKey(KeyEvent{key}); }

    // Listeners run newest first until one answers true; they see text and keys only when no
    // object has the focus.
    ListenerId addTextListener(std::function<bool(const std::string&)> fn);
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn);
    void removeListener(ListenerId id);

    // Set while a physical keyboard has been typing into the simulator's text inputs, until a
    // pointer touches one: their on-screen keyboard stays away meanwhile.
    bool physicalTyping = false;

private:
    TextInputReceiver* receiver() const;

    std::weak_ptr<DisplayObject> focus_;
    std::map<ListenerId, std::function<bool(const std::string&)>> textListeners_;
    std::map<ListenerId, std::function<bool(const KeyEvent&)>> keyListeners_;
    ListenerId nextId_ = 1;
};

}  // namespace sluice::platform

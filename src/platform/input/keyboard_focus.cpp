/*
 * Sends typed text and key presses to the focused object, or to the registered listeners when
 * there is none. setFocus stores only text receivers, which is why typeText and pressKey can cast
 * the stored object without a check. The focus is held weakly, so it never keeps an object alive.
 */
#include "platform/input/keyboard_focus.h"

#include <vector>

namespace sluice::platform {

void KeyboardFocus::setFocus(DisplayObject* object) {
    TextInputReceiver* before = receiver();
    DisplayObject* beforeObj = focused();
    if (object && !dynamic_cast<TextInputReceiver*>(object)) object = nullptr;
    if (object == beforeObj) return;
    focus_ = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>();
    // Called after the new focus is stored, so a handler that asks for the focus sees the new one.
    if (before) before->focusLost();
}

DisplayObject* KeyboardFocus::focused() const { return alive(focus_); }

TextInputReceiver* KeyboardFocus::receiver() const {
    return dynamic_cast<TextInputReceiver*>(focused());
}

namespace {
template <class Map, class Arg>
bool runNewestFirst(const Map& listeners, const Arg& arg) {
    // Works on copies, so a listener may remove itself while running; one removed during the run
    // is still called.
    std::vector<typename Map::mapped_type> copy;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) copy.push_back(it->second);
    for (auto& fn : copy) {
        if (fn && fn(arg)) return true;
    }
    return false;
}
}  // namespace

bool KeyboardFocus::typeText(const std::string& utf8) {
    // The locked pointer keeps the object alive while its own handler runs.
    if (auto keep = focus_.lock(); keep && !keep->removed()) {
        dynamic_cast<TextInputReceiver*>(keep.get())->receiveText(utf8);
        return true;
    }
    return runNewestFirst(textListeners_, utf8);
}

bool KeyboardFocus::pressKey(const KeyEvent& event) {
    if (auto keep = focus_.lock(); keep && !keep->removed() && event.key != Key::Escape) {
        dynamic_cast<TextInputReceiver*>(keep.get())->receiveKey(event.key);
        return true;
    }
    return runNewestFirst(keyListeners_, event);
}

KeyboardFocus::ListenerId KeyboardFocus::addTextListener(std::function<bool(const std::string&)> fn) {
    const ListenerId id = nextId_++;
    textListeners_[id] = std::move(fn);
    return id;
}

KeyboardFocus::ListenerId KeyboardFocus::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
    const ListenerId id = nextId_++;
    keyListeners_[id] = std::move(fn);
    return id;
}

void KeyboardFocus::removeListener(ListenerId id) {
    // Both maps take ids from one counter, so an id is in at most one.
    textListeners_.erase(id);
    keyListeners_.erase(id);
}

}  // namespace sluice::platform

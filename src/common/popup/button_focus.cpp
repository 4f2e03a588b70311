/*
 * Turns the navigation keys into a move of one highlighted button or a tap on it. moveButtonFocus
 * picks the view in front, collects the buttons a tap could reach, sorts them in reading order and
 * looks for the focused one among them. That list is built anew for each key, so only gFocused
 * lasts from one key to the next. A focused button that has gone, or that is not in the new list,
 * counts as no focus.
 */
#include "common/popup/button_focus.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/popup/mgr_popup.h"
#include "platform/alert/alert_manager.h"
#include "platform/display/group.h"
#include "platform/input/pressable.h"
#include "platform/input/spatial_nav.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"

namespace sluice {
namespace {

using platform::DisplayObject;
using platform::Key;

// Weak, so the focus never keeps a button alive. Read it through focusedButton, which also turns
// away a button that still exists but has been removed.
std::weak_ptr<DisplayObject> gFocused;

struct Candidate {
    DisplayObject* object = nullptr;
    double x = 0, y = 0;  // centre, content coordinates
};

struct Front {
    platform::DisplayObject* view = nullptr;
    std::string firstId;
};

// The first of the three that exists wins even when it has no button to offer, so the focus does
// not fall through an alert to the popup beneath it.
Front frontOf(platform::Runtime& rt) {
    if (platform::Group* alert = rt.alerts().topmostView()) return {alert, "alertButton1"};
    if (DlgScene* popup = mgr_popup.topmost()) return {&popup->view(), popup->focusButtonId()};
    if (platform::Scene* screen = rt.scenes().current()) return {&screen->view(), screen->focusButtonId()};
    return {};
}

// Walks the tree depth first. A hidden or removed node cuts off everything below it, and a
// pressable ends the descent whether it is accepted or not, so buttons nested inside a button are
// not candidates.
void collect(platform::Runtime& rt, DisplayObject& node, std::vector<Candidate>& out) {
    if (!node.isVisible || node.removed()) return;
    if (auto* p = dynamic_cast<platform::Pressable*>(&node); p && p->pressable()) {
        const platform::Bounds b = node.contentBounds();
        const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
        if (cx < 0 || cy < 0 || cx >= rt.contentWidth() || cy >= rt.contentHeight()) return;
        // Only a button that a tap at its centre reaches first: the press is that tap.
        const auto hits = rt.touches().hitObjects(cx, cy, false);
        if (!hits.empty() && hits.front().get() == &node) out.push_back({&node, cx, cy});
        return;
    }
    if (const platform::Group* g = node.asGroup()) {
        for (const auto& child : g->children()) collect(rt, *child, out);
    }
}

}  // namespace

DisplayObject* focusedButton() {
    auto obj = gFocused.lock();
    return obj && !obj->removed() ? obj.get() : nullptr;
}

// An object that is not a pressable hides the focus just as nullptr does. The button must be owned
// by a shared_ptr: otherwise weak_from_this is empty, and the button would look focused without
// being remembered.
void focusButton(DisplayObject* button) {
    DisplayObject* before = focusedButton();
    if (before == button) return;
    if (auto* p = dynamic_cast<platform::Pressable*>(before)) p->setFocused(false);
    auto* next = dynamic_cast<platform::Pressable*>(button);
    gFocused = next ? button->weak_from_this() : std::weak_ptr<DisplayObject>();
    if (next) next->setFocused(true);
}

bool moveButtonFocus(const platform::KeyEvent& e) {
    int dx = 0, dy = 0, step = 0;
    // A repeat of a held Return or Space leaves this false, so holding the key down does not tap
    // again and again.
    bool press = false;
    if (e.is(Key::Left)) dx = -1;
    else if (e.is(Key::Right)) dx = 1;
    else if (e.is(Key::Up)) dy = -1;
    else if (e.is(Key::Down)) dy = 1;
    else if (e.is(Key::Tab)) step = 1;
    else if (e.is(Key::Tab, {.shift = true})) step = -1;
    else if (e.is(Key::Return) || e.is(Key::Space)) press = !e.repeat;
    else return false;

    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return false;
    const Front front = frontOf(*rt);
    if (!front.view) return false;
    std::vector<Candidate> all;
    collect(*rt, *front.view, all);
    // With nothing to focus the key still counts as taken, and a highlight left on a button under
    // the front is put out.
    if (all.empty()) {
        focusButton(nullptr);
        return true;
    }
    std::vector<platform::Vec2> centres;
    for (const Candidate& c : all) centres.push_back({c.x, c.y});
    std::vector<Candidate> sorted;
    for (const std::size_t i : platform::readingOrder(centres)) sorted.push_back(all[i]);
    all = std::move(sorted);
    // The centres were in collection order. They are rewritten to match the sorted list because
    // nearestAhead takes and returns indices that are used on both.
    for (std::size_t i = 0; i < all.size(); ++i) centres[i] = {all[i].x, all[i].y};
    DisplayObject* now = focusedButton();
    const auto at = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.object == now; });
    if (at == all.end()) {
        // Nothing focused here yet (or the focus was on something that has gone or lies under
        // the front): the key only shows where the focus starts.
        const auto first = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.object->id == front.firstId; });
        focusButton(first != all.end() ? first->object : all.front().object);
        return true;
    }
    if (press) {
        rt->touches().pressCentre(*at->object);
        return true;
    }
    if (step != 0) {
        const auto n = static_cast<std::ptrdiff_t>(all.size());
        // Adding n keeps the dividend from going negative, as % keeps its sign in C++. With 4
        // buttons, Shift+Tab on index 0 gives (0 - 1 + 4) % 4 = 3, and Tab on index 3 gives (3 + 1
        // + 4) % 4 = 0.
        const auto i = ((at - all.begin()) + step + n) % n;
        focusButton(all[static_cast<std::size_t>(i)].object);
        return true;
    }
    // With no button that way the focus stays where it is, and the key is still reported as taken.
    if (const auto next = platform::nearestAhead(centres, static_cast<std::size_t>(at - all.begin()), dx, dy)) {
        focusButton(all[*next].object);
    }
    return true;
}

}  // namespace sluice

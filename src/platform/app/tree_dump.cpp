/*
 * Walks the display tree in two ways: to describe it as JSON and to find an object by id. The dump
 * includes hidden objects, while the search skips hidden branches. Both recurse through groups and
 * take the stage before the overlay. The ordered JSON type keeps the keys in the order they are
 * written here.
 */
#include "platform/app/tree_dump.h"

#include <cmath>

#include "platform/app/platform.h"
#include "platform/app/window_control.h"
#include "platform/display/group.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {

double tidy(double v) {
    // Bounds are reported to 1/1000 of a unit so dumps compare cleanly.
    const double r = std::round(v * 1000.0) / 1000.0;
    // Negative zero equals 0 and is replaced by plain 0: -0.0004 rounds to -0.0, which would
    // otherwise show up as a difference between dumps.
    return r == 0 ? 0 : r;
}

DisplayObject* find(DisplayObject& o, const std::string& id) {
    // A hidden object ends the search below it, so its visible children are not found either.
    // Alpha plays no part.
    if (!o.isVisible) return nullptr;
    // Tested before the children, so with duplicate ids a parent wins over its descendants, and an
    // earlier child over a later one.
    if (o.id == id) return &o;
    if (Group* g = o.asGroup()) {
        for (const auto& c : g->children()) {
            if (DisplayObject* hit = find(*c, id)) return hit;
        }
    }
    return nullptr;
}

}  // namespace

nlohmann::ordered_json dumpObject(const DisplayObject& o) {
    nlohmann::ordered_json j;
    j["type"] = o.typeName();
    j["id"] = o.id;
    const Bounds b = o.contentBounds();
    // Empty bounds have no usable corner, so x and y are reported as 0.
    j["bounds"] = {{"x", tidy(b.empty() ? 0 : b.xMin)},
                   {"y", tidy(b.empty() ? 0 : b.yMin)},
                   {"width", tidy(b.width())},
                   {"height", tidy(b.height())}};
    // Where the object's anchor point landed, in content coordinates.
    const Vec2 anchor = o.localToContent(o.anchorPoint().x, o.anchorPoint().y);
    j["anchor"] = {{"x", tidy(anchor.x)}, {"y", tidy(anchor.y)}};
    j["visible"] = o.effectivelyVisible();
    j["alpha"] = tidy(o.alpha);
    if (auto t = o.displayText()) j["text"] = *t;
    if (const Group* g = o.asGroup()) {
        auto kids = nlohmann::ordered_json::array();
        for (const auto& c : g->children()) kids.push_back(dumpObject(*c));
        j["children"] = std::move(kids);
    }
    return j;
}

nlohmann::ordered_json dumpTree(Runtime& runtime) {
    nlohmann::ordered_json root;
    root["type"] = "root";
    // Two JSON objects in braces make an array, with the stage first.
    root["children"] = {dumpObject(runtime.stage()), dumpObject(runtime.overlay())};
    // A desktop window run also says how its window stands.
    if (hasCurrent()) {
        if (const WindowControl* window = current().window()) {
            const WindowPlacement p = window->placement();
            root["window"] = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
        }
    }
    return root;
}

// Parents above root are not examined, so a hidden one does not stop the search.
DisplayObject* findVisibleById(DisplayObject& root, const std::string& id) { return find(root, id); }

DisplayObject* findVisibleById(Runtime& runtime, const std::string& id) {
    if (DisplayObject* o = find(runtime.stage(), id)) return o;
    return find(runtime.overlay(), id);
}

}  // namespace sluice::platform

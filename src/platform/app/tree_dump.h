#pragma once
// The display tree as JSON: for every object its type, id, bounds in content coordinates,
// effective visibility, alpha, its text where it has one, and its children.

#include <nlohmann/json.hpp>

#include "platform/display/display_object.h"

namespace sluice::platform {

class Runtime;

nlohmann::ordered_json dumpObject(const DisplayObject& object);
// Both roots: {"type": "root", "children": [stage, overlay]}.
nlohmann::ordered_json dumpTree(Runtime& runtime);
// The first effectively visible object with this id, stage before overlay, in pre-order.
DisplayObject* findVisibleById(Runtime& runtime, const std::string& id);
// The same search below one object (itself included).
DisplayObject* findVisibleById(DisplayObject& root, const std::string& id);

}  // namespace sluice::platform

#pragma once
// Layout objects: the display objects built from layout documents. Their layout fields hang on
// the object (userData) and live and die with it; the methods of a layout object are the free
// functions below, which take any display object and do nothing to ones without fields.
//
//   DisplayObject* root = mgr_tui.loadtui("scn_game.tui", onEvent);
//   auto* timer = tui_find<Label>(*root, "lblTimer");
//   ...
//   tui_removeSelf(*root);

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/tui/layout_math.h"
#include "common/tui/tui_event.h"
#include "common/widgets/ui_label.h"
#include "platform/display/display_object.h"
#include "platform/display/image.h"

namespace sluice {

// The nine images of a nine-slice panel, in the order they are inserted.
enum class Slice { TL, TC, TR, CL, CC, CR, BL, BC, BR };

struct LayoutInfo {
    std::string tui_type;
    // The layout object it was built under; none for the root of a loaded document.
    std::weak_ptr<platform::DisplayObject> parent_obj;
    LayoutPos tui_pos;
    LayoutAnchor tui_anchor;
    // The node's boxsize, else its contentsize, else none.
    std::optional<LayoutSize> tui_size;
    // The object's own box, for the types that have one.
    std::optional<double> tui_content_width, tui_content_height;
    // The name of the document the node belongs to ("scn_clear" for "scn_clear.tui").
    std::string document;
    // The handler of the load (every object of one load shares it); may be empty.
    std::shared_ptr<const TuiHandler> onTUIEvent;
    // Bitmap-font texts: the template of setTextParams, from its first call.
    std::optional<std::string> orgText;
    // Nine-slice panels: obj_tl .. obj_br.
    std::array<std::weak_ptr<platform::Image>, 9> slices;

    bool hasBox() const { return tui_content_width && tui_content_height; }
};

// The layout fields of an object; nullptr for an object not built from a document.
LayoutInfo* layoutInfo(platform::DisplayObject& object);
const LayoutInfo* layoutInfo(const platform::DisplayObject& object);
LayoutInfo& attachLayoutInfo(platform::DisplayObject& object);

// The first object with this id, depth first in pre-order from the object itself, entering
// every object that has children (inner parts of built objects too); nullptr when none.
platform::DisplayObject* tui_all(platform::DisplayObject& from, std::string_view id);
// tui_all, and only an object of type T.
template <class T>
T* tui_find(platform::DisplayObject& from, std::string_view id) {
    return dynamic_cast<T*>(tui_all(from, id));
}

// The document name, ".", and the ids from the nearest "root" ancestor (or the top) down to
// the object: "scn_game.root.lblTitle".
std::string get_full_id(const platform::DisplayObject& object);

// Takes the subtree down, children last first and each one's subtree before it, then the
// object itself; parts without an id go with their holder.
void tui_removeSelf(platform::DisplayObject& object);
// What a screen or popup does with its layout in onDestroy: takes the tree down, if any, and
// forgets it.
void releaseLayout(platform::DisplayObject*& root);

// Lays the object out again against parent (default: its current display parent).
void tui_updateLayout(platform::DisplayObject& object, platform::DisplayObject* parent = nullptr);
// Sets the anchor point from the object's anchor and its current box.
void tui_updateReference(platform::DisplayObject& object);
// tui_updateLayout on every layout object below this one, parents before children.
void tui_updateChildrenLayout(platform::DisplayObject& object);

// The box a child of this object is laid out in: its box fields, else its drawn size; the
// content area for a parent that is not a layout object (a screen's view, the stage) or none.
LayoutBox layoutParentBox(const platform::DisplayObject* parent);
// The object's own box: its box fields, else its drawn size (a button: its picture).
LayoutBox layoutOwnBox(const platform::DisplayObject& object);
// The content area of this run (640 by 960 without a runtime).
LayoutBox contentAreaBox();

// Texts of labels and bitmap-font labels; false (or nothing) for other objects.
bool tui_setText(platform::DisplayObject& object, const std::string& text);
std::optional<std::string> tui_getText(const platform::DisplayObject& object);
bool tui_setTextParams(platform::DisplayObject& object, const TextParams& params);

// One image of a nine-slice panel; nullptr for another object or a part that is gone.
platform::Image* tui_slice(platform::DisplayObject& panel, Slice which);

}  // namespace sluice

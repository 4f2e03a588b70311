#pragma once
// Inside the layout loader: building one node. newTUIObject reads the fields every node shares,
// picks the builder of the node's type and returns the object it made inside `into`, or
// nullptr (with an error entry) when the node is skipped. Each builder checks its own fields
// before it makes anything, so a skipped node leaves nothing behind.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "common/tui/layout_object.h"
#include "common/tui/node_fields.h"
#include "platform/display/group.h"

namespace sluice::tui {

// Deeper trees than this (counting nested documents) are taken as a broken document.
inline constexpr int kMaxNodeDepth = 64;

struct BuildContext {
    std::string document;  // the document name the nodes belong to
    std::string resource;  // its resource name, for error entries
    std::shared_ptr<const TuiHandler> handler;
    // Resource names of the documents being built, outermost first, to stop self-nesting.
    std::vector<std::string>* nesting = nullptr;
    int depth = 0;
};

// The fields every node shares, read and checked.
struct CommonFields {
    std::string id = "unknow";
    LayoutPos pos;
    LayoutAnchor anchor;
    std::optional<LayoutSize> size;  // boxsize, else contentsize
    bool hasBoxsize = false;
    std::optional<std::vector<double>> scale;
    std::optional<double> rotation;
    std::vector<bool> flip;
    std::optional<double> alpha;
    std::optional<std::string> blendmode;
    bool touchable = false;
};

struct NodeSpec {
    const Json& node;
    NodeFields fields;
    std::string type;
    CommonFields common;
    platform::DisplayObject* parentObj;  // the layout object it is built under, or none
};

platform::DisplayObject* newTUIObject(const Json& node, platform::Group& into, platform::DisplayObject* parentObj,
                                      BuildContext& ctx);

// The common part: layout fields, layout against the parent object, transform, touches and,
// for groups, sprite groups and buttons, the children.
void assembletObj(platform::DisplayObject& object, NodeSpec& spec, BuildContext& ctx);

// The node's box against its parent object's box, for the types sized that way; false (with
// the node's error set) for an unknown size mode or a negative or runaway box.
bool nodeBox(NodeSpec& spec, LayoutBox& out);

// Marks the node as invalid with the message and returns nullptr.
inline std::nullptr_t invalid(NodeSpec& spec, const std::string& message) {
    spec.fields.fail(message);
    return nullptr;
}

// Writes the error entry of a skipped node (or of a part of one) and returns nullptr.
std::nullptr_t skip(const NodeSpec& spec, const BuildContext& ctx, const std::string& message);
void reportProblem(const BuildContext& ctx, const std::string& message);

// Reports an event to the document handler, guarded; false when there is none or it failed.
bool report(const std::shared_ptr<const TuiHandler>& handler, const TuiEvent& event);

// A label's or bitmap-font label's text replaced by the string table entry under its full id.
void localise(platform::DisplayObject& object);

// Builds the root of the document `name` inside `into` under the holder ("tui" or
// "scrollview" object); nullptr, with an error entry, when it is missing, unreadable, nests
// itself or its root builds nothing.
platform::DisplayObject* buildNestedRoot(const std::string& name, platform::Group& into,
                                         platform::DisplayObject& holder, BuildContext& ctx);

// The builders, one per type.
using Builder = platform::DisplayObject* (*)(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildGroup(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildRect(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildScale9(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildSprite(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildButton(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildLabel(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildLabelBmf(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildInputText(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildNested(NodeSpec& spec, platform::Group& into, BuildContext& ctx);
platform::DisplayObject* buildScrollView(NodeSpec& spec, platform::Group& into, BuildContext& ctx);

}  // namespace sluice::tui

// The part of building that every node shares: reading its common fields, choosing its
// builder, and the common part that lays it out, transforms it and builds its children.

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "common/lang/mgr_lang.h"
#include "common/log/log.h"
#include "common/toolkit/json_text.h"
#include "common/toolkit/safe_call.h"
#include "common/tui/tui_build.h"

namespace sluice::tui {
namespace {

// The keys are views of string literals, which live as long as the program, so the table can be
// built once and kept. A builder returns null when it refuses its node.
const std::unordered_map<std::string_view, Builder>& builders() {
    static const std::unordered_map<std::string_view, Builder> table{
        {"group", buildGroup},         {"sprite", buildSprite},     {"scale9sprite", buildScale9},
        {"rect", buildRect},           {"button", buildButton},     {"label", buildLabel},
        {"labelbmf", buildLabelBmf},   {"inputtext", buildInputText}, {"tui", buildNested},
        {"scrollview", buildScrollView},
    };
    return table;
}

// Names a node for the log from its raw JSON, so it also works for nodes whose fields have not
// been read or are malformed.
std::string describe(const Json& node) {
    std::string out = "node";
    if (node.is_object()) {
        if (auto id = node.find("id"); id != node.end() && id->is_string()) out += " \"" + id->get<std::string>() + "\"";
        if (auto type = node.find("type"); type != node.end() && type->is_string()) out += " (" + type->get<std::string>() + ")";
    }
    return out;
}

// Stops at the first malformed field and returns false; newTUIObject then skips the whole node
// with that field's error. Optional values left unset here tell assembletObj to leave the object's
// own setting alone.
bool readCommon(NodeSpec& spec) {
    NodeFields& f = spec.fields;
    CommonFields& c = spec.common;
    if (!f.text("id", c.id)) return false;
    // Nodes without an id all share this one, so it does not tell them apart.
    if (c.id.empty()) c.id = "unknow";

    std::vector<double> n;
    if (!f.numbers("pos", 3, n)) return false;
    if (!n.empty()) c.pos = {n[0], n[1], n[2]};
    n.clear();
    if (!f.numbers("anchor", 2, n)) return false;
    if (!n.empty()) c.anchor = {n[0], n[1]};

    // Labels and text fields read only the first two numbers; a mode is checked where it is used.
    c.hasBoxsize = f.has("boxsize");
    // When a node has both sizes, boxsize wins and contentsize is not read.
    if (!f.size(c.hasBoxsize ? "boxsize" : "contentsize", false, c.size)) return false;

    std::vector<double> scale;
    if (!f.numbers("scale", 2, scale)) return false;
    if (!scale.empty()) c.scale = scale;
    double rotation = 0;
    if (f.has("rotation")) {
        if (!f.number("rotation", rotation)) return false;
        c.rotation = rotation;
    }
    if (!f.booleans("flip", 2, c.flip)) return false;
    double alpha = 1;
    if (f.has("alpha")) {
        if (!f.number("alpha", alpha)) return false;
        // An alpha of 1.5 becomes 1 and one of -0.2 becomes 0, rather than failing the node.
        c.alpha = std::clamp(alpha, 0.0, 1.0);
    }
    std::string blend;
    if (f.has("blendmode")) {
        if (!f.text("blendmode", blend)) return false;
        c.blendmode = blend;
    }
    return f.boolean("touchable", c.touchable);
}

// Tests the type set by the builder, not the node's own: a "sprite" node with a children field
// arrives here as "spritegroup".
bool buildsChildren(const std::string& tuiType) {
    return tuiType == "group" || tuiType == "spritegroup" || tuiType == "button";
}

// Wrong or missing children never undo the parent: a field that is not a list is logged and the
// object stays without them.
void buildChildren(platform::DisplayObject& object, NodeSpec& spec, BuildContext& ctx) {
    const Json* children = spec.fields.get("children");
    platform::Group* group = object.asGroup();
    if (!children || !group) return;
    if (!children->is_array()) {
        reportProblem(ctx, describe(spec.node) + ": field \"children\" must be a list of nodes; no children built");
        return;
    }
    BuildContext inner = ctx;
    // The depth is raised in a copy, so siblings share one level: under a parent at 3 each child
    // is at 4.
    inner.depth = ctx.depth + 1;
    // Children are built in list order, and the result is ignored so that one skipped child does
    // not stop the next.
    for (const Json& child : *children) newTUIObject(child, *group, &object, inner);
}

}  // namespace

void reportProblem(const BuildContext& ctx, const std::string& message) {
    log.error("mgr_tui: " + ctx.resource + ": " + message);
}

// Returns a null that a caller can return directly as its own result.
std::nullptr_t skip(const NodeSpec& spec, const BuildContext& ctx, const std::string& message) {
    reportProblem(ctx, describe(spec.node) + " skipped: " + message);
    return nullptr;
}

// Hands an event to the document's handler and returns its answer; a missing or empty handler
// counts as not handled.
bool report(const std::shared_ptr<const TuiHandler>& handler, const TuiEvent& event) {
    if (!handler || !*handler) return false;
    auto keep = handler;  // the handler may take its own tree down
    // A call that yields no value, for instance because it failed, counts as not handled.
    return safe_call("onTUIEvent", nullptr, *keep, event).value_or(false);
}

// Replaces the document's text when the language table has an entry for the object's full id. The
// id is read from the object, so this must run after assembletObj has set it.
void localise(platform::DisplayObject& object) {
    const std::string key = get_full_id(object);
    if (mgr_lang.stringExists(key)) tui_setText(object, mgr_lang.getString(key));
}

// Works out the node's box against its parent, and writes `out` only on success. Builders call it
// before adding their object, so a bad size leaves nothing in the tree.
bool nodeBox(NodeSpec& spec, LayoutBox& out) {
    const LayoutSize size = spec.common.size.value_or(LayoutSize{});
    if (spec.common.size) {
        const Json* raw = spec.fields.get(spec.common.hasBoxsize ? "boxsize" : "contentsize");
        // readCommon lets a size through without a mode, since some texts need none; here the
        // third number is required.
        if (!raw || raw->size() < 3) return spec.fields.fail("the size must be [w, h, mode]");
    }
    // This check must come first, because the result of layoutSize is dereferenced below without a
    // test.
    if (!isKnownSizeMode(size.mode)) {
        return spec.fields.fail("size mode " + jsonPlainText(Json(size.mode)) + " is not one of 0 to 4");
    }
    const LayoutBox box = *layoutSize(size, layoutParentBox(spec.parentObj));
    if (box.width < 0 || box.height < 0 || box.width > kMaxLayoutBoxSide || box.height > kMaxLayoutBoxSide) {
        return spec.fields.fail("its box of " + jsonPlainText(Json(box.width)) + " by " + jsonPlainText(Json(box.height)) +
                                " is negative or too large");
    }
    out = box;
    return true;
}

// Builds one node with its subtree, or logs why not and returns null. Builders come back here for
// children and nested documents, so this is the recursion's single entry.
platform::DisplayObject* newTUIObject(const Json& node, platform::Group& into, platform::DisplayObject* parentObj,
                                      BuildContext& ctx) {
    NodeSpec spec{node, NodeFields(node), {}, {}, parentObj};
    if (!node.is_object()) return skip(spec, ctx, "a node must be an object");
    if (!spec.fields.text("type", spec.type)) return skip(spec, ctx, spec.fields.error());
    const auto builder = builders().find(spec.type);
    if (builder == builders().end()) {
        return skip(spec, ctx, spec.type.empty() ? "it has no type" : "unknown type \"" + spec.type + "\"");
    }
    // Checked before the builder runs, because the builder is what recurses further.
    if (ctx.depth >= kMaxNodeDepth) return skip(spec, ctx, "the tree is nested too deeply");
    if (!readCommon(spec)) return skip(spec, ctx, spec.fields.error());
    platform::DisplayObject* object = builder->second(spec, into, ctx);
    // The builder's own message is preferred; the general one covers a builder that returned null
    // without recording an error.
    if (!object) return skip(spec, ctx, spec.fields.error().empty() ? "it could not be built" : spec.fields.error());
    return object;
}

// The common last part of each builder, called once the object is in the tree and its tui_type is
// set. The order matters: layout fields, layout, scale and flip, listeners, then children.
void assembletObj(platform::DisplayObject& object, NodeSpec& spec, BuildContext& ctx) {
    LayoutInfo& info = attachLayoutInfo(object);
    const CommonFields& c = spec.common;
    object.id = c.id;
    if (spec.parentObj) info.parent_obj = spec.parentObj->weak_from_this();
    info.tui_pos = c.pos;
    info.tui_anchor = c.anchor;
    info.tui_size = c.size;
    info.document = ctx.document;
    info.onTUIEvent = ctx.handler;

    // The layout reads the position, anchor and size stored just above, so it cannot run earlier.
    tui_updateLayout(object, spec.parentObj);

    if (c.scale) {
        // Multiplies instead of assigning, so a scale the object already has is kept: 2 with a
        // field of 0.5 gives 1.
        object.xScale *= (*c.scale)[0];
        object.yScale *= (*c.scale)[1];
    }
    if (c.rotation) object.rotation = *c.rotation;
    if (c.flip.size() >= 2) {
        // Flipping negates the scale reached so far, so a scale of 2 becomes -2 and the size is
        // unchanged.
        if (c.flip[0]) object.xScale = -object.xScale;
        if (c.flip[1]) object.yScale = -object.yScale;
    }
    if (c.alpha) object.alpha = *c.alpha;
    if (c.blendmode) object.blendMode = platform::blendModeFromName(*c.blendmode);

    // Without a handler no listener is added, as there would be nobody to report to.
    if (c.touchable && ctx.handler) {
        auto handler = ctx.handler;
        platform::DisplayObject* self = &object;  // the listeners live and die with the object
        object.addTouchListener([handler, self](const platform::TouchEvent& e) {
            return report(handler, TuiEvent{TuiEventSource::Touch, e.phase, self, e.x, e.y, e.xStart, e.yStart, e.id, 0, false});
        });
        object.addTapListener([handler, self](const platform::TapEvent& e) {
            // A tap has no phase and no separate start, so its own position fills both pairs of
            // coordinates.
            return report(handler, TuiEvent{TuiEventSource::Tap, std::nullopt, self, e.x, e.y, e.x, e.y, 0, e.numTaps, false});
        });
    }

    // Children come last because they are laid out against this object, whose own layout must be
    // finished.
    if (buildsChildren(info.tui_type)) buildChildren(object, spec, ctx);
}

}  // namespace sluice::tui

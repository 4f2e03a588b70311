// Builders of nested documents: a group holding another document, and a scroll view whose
// scrolling content is another document.

#include <algorithm>

#include "common/tui/mgr_tui.h"
#include "common/tui/tui_build.h"
#include "platform/widgets/scroll_view.h"

namespace sluice::tui {
namespace {

// Checked by both builders before they add anything to the parent, so a refused node leaves
// nothing behind.
bool nestedName(NodeSpec& spec, std::string& name) {
    if (!spec.fields.require("tui") || !spec.fields.text("tui", name)) return false;
    if (name.empty()) return spec.fields.fail("field \"tui\" must name a document");
    return true;
}

// Lets the content scroll over all of itself: the view's scrollable size starts as its visible
// size and grows to the content's drawn extent and box.
void fitScrollSize(platform::ScrollView& view, platform::DisplayObject& root) {
    // The root's bounds are mapped through its own transform, so its position and scale count
    // towards the extent.
    platform::Bounds extent = root.localTransform().map(root.localBounds());
    // A root with a declared box counts with all of it, even where nothing is drawn.
    if (const LayoutInfo* info = layoutInfo(root); info && info->hasBox()) {
        extent.add(root.localTransform().map(
            platform::Bounds::of(0, 0, *info->tui_content_width, *info->tui_content_height)));
    }
    if (extent.empty()) return;
    // A view 300 wide scrolls over 500 when the content reaches x = 500, and over 300 when it
    // reaches only 120. std::clamp needs its lower bound not above the upper one, which holds
    // because nodeBox refuses a view larger than kMaxLayoutBoxSide.
    view.setScrollWidth(std::clamp(extent.xMax, view.viewWidth(), kMaxLayoutBoxSide));
    view.setScrollHeight(std::clamp(extent.yMax, view.viewHeight(), kMaxLayoutBoxSide));
}

}  // namespace

// Builds the document `name` inside `into`, with `holder` as the root's layout parent. On failure
// it logs the reason and returns null, and the holder itself stays in place.
platform::DisplayObject* buildNestedRoot(const std::string& name, platform::Group& into, platform::DisplayObject& holder,
                                         BuildContext& ctx) {
    auto& stack = *ctx.nesting;
    // The stack holds the names on the current path only. With A and B on it, a further A is
    // refused, while two siblings that both name B are both built, since B is popped in between.
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
        reportProblem(ctx, "\"" + holder.id + "\" nests " + name + ", which is already being built; left empty");
        return nullptr;
    }
    const Json* document = mgr_tui.document(name);
    if (!document) {
        reportProblem(ctx, "\"" + holder.id + "\" nests " + name + ", which cannot be read; left empty");
        return nullptr;
    }
    // The depth goes on counting across documents, so kMaxNodeDepth limits the whole nested tree
    // and not each document by itself.
    BuildContext inner{MgrTui::documentName(name), name, ctx.handler, ctx.nesting, ctx.depth + 1};
    stack.push_back(name);
    platform::DisplayObject* root = newTUIObject(*document, into, &holder, inner);
    stack.pop_back();
    if (!root) reportProblem(ctx, "\"" + holder.id + "\" nests " + name + ", whose root builds nothing; left empty");
    return root;
}

platform::DisplayObject* buildNested(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    std::string name;
    LayoutBox box;
    if (!nestedName(spec, name) || !nodeBox(spec, box)) return nullptr;
    auto* group = into.add<platform::Group>();
    attachLayoutInfo(*group).tui_type = "tui";
    // The holder is assembled first, so its id and layout are in place when the nested root is
    // laid out against it.
    assembletObj(*group, spec, ctx);
    buildNestedRoot(name, *group, *group, ctx);
    return group;
}

platform::DisplayObject* buildScrollView(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    std::string name;
    LayoutBox box;
    if (!nestedName(spec, name) || !nodeBox(spec, box)) return nullptr;

    platform::ScrollViewOptions options;
    options.width = box.width;
    options.height = box.height;
    // The scroll size starts equal to the view and is widened by fitScrollSize once the content
    // exists; if no content is built it stays so.
    options.scrollWidth = box.width;
    options.scrollHeight = box.height;
    options.hideBackground = true;
    const Json* direction = spec.fields.get("direction");
    // Direction 0 allows only horizontal scrolling and 1 only vertical; a missing field or any
    // other value leaves both on.
    const bool horizontalOnly = direction && direction->is_number() && direction->get<double>() == 0;
    const bool verticalOnly = direction && direction->is_number() && direction->get<double>() == 1;
    options.verticalScrollDisabled = horizontalOnly;
    options.horizontalScrollDisabled = verticalOnly;
    // Only an explicit false turns bouncing off; a value of another type is ignored.
    if (const Json* bounces = spec.fields.get("bounces"); bounces && bounces->is_boolean() && !bounces->get<bool>()) {
        options.isBounceEnabled = false;
    }
    auto handler = ctx.handler;
    options.listener = [handler](const platform::ScrollEvent& e) {
        return report(handler, TuiEvent{TuiEventSource::Scroll, e.phase, e.target, e.x, e.y, e.xStart, e.yStart, 0, 0,
                                        e.limitReached});
    };
    auto view = std::make_shared<platform::ScrollView>(std::move(options));
    into.insert(view);
    LayoutInfo& info = attachLayoutInfo(*view);
    info.tui_type = "scrollview";
    // The view's box is recorded before its content is built, as the view is the layout parent of
    // the content's root.
    info.tui_content_width = box.width;
    info.tui_content_height = box.height;
    assembletObj(*view, spec, ctx);

    // The root is inserted into the view's content group, but its layout parent is the view.
    if (platform::DisplayObject* root = buildNestedRoot(name, view->content(), *view, ctx)) {
        // The content carries its view's id, and its top edge sits on the top of the content.
        root->id = view->id;
        // This must come before fitScrollSize, which reads the transform that the layout settles.
        tui_updateLayout(*root);
        fitScrollSize(*view, *root);
    }
    return view.get();
}

}  // namespace sluice::tui

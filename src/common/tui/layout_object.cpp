/*
 * Places display objects from the layout fields kept in their userData. A re-layout finds the
 * parent's box, then the object's own box if it is a group or nested document, then the anchor
 * point, and last the position. Each step reads what the one before it stored, so a parent has to
 * be laid out before its children. The display tree drives searching, re-layout and teardown,
 * while the weak parent_obj links serve full ids and recognise the root of a scroll view's
 * content.
 */
#include "common/tui/layout_object.h"

#include <algorithm>

#include "common/widgets/ui_text.h"
#include "platform/app/platform.h"
#include "platform/bmfont/bitmap_text.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"
#include "platform/widgets/scroll_view.h"

namespace sluice {
namespace {

std::optional<LayoutBox> ownBoxFields(const platform::DisplayObject& o) {
    // Both sides must be set; with one alone the search goes on to the widget types.
    if (const LayoutInfo* info = layoutInfo(o); info && info->hasBox()) {
        return LayoutBox{*info->tui_content_width, *info->tui_content_height};
    }
    // Widgets made outside a document still know their box.
    if (const auto* label = dynamic_cast<const Label*>(&o)) return LayoutBox{label->boxWidth(), label->boxHeight()};
    if (const auto* view = dynamic_cast<const platform::ScrollView*>(&o)) {
        return LayoutBox{view->viewWidth(), view->viewHeight()};
    }
    if (const auto* button = dynamic_cast<const platform::PushButton*>(&o)) {
        return LayoutBox{button->buttonWidth(), button->buttonHeight()};
    }
    return std::nullopt;
}

LayoutBox drawnSize(const platform::DisplayObject& o) { return {o.width(), o.height()}; }

// A margin of 80 in a parent 50 wide gives -30, which is stored as 0.
double clampSide(double v) { return std::clamp(v, 0.0, kMaxLayoutBoxSide); }

// The scroll view whose content group holds the object, when it does.
platform::ScrollView* scrollViewHolding(const platform::DisplayObject& object) {
    platform::Group* content = object.parent();
    if (!content) return nullptr;
    auto* view = dynamic_cast<platform::ScrollView*>(content->parent());
    // Comparing with content() turns down a group that sits in the view without being its content
    // group.
    return view && &view->content() == content ? view : nullptr;
}

void layoutAgainst(platform::DisplayObject& object, LayoutInfo& info, LayoutBox parentBox) {
    if (info.tui_type == "group" || info.tui_type == "tui") {
        // Without a size the default of 100 percent both ways applies, so the object fills its
        // parent. An unknown mode ends the same way through value_or.
        const LayoutSize size = info.tui_size.value_or(LayoutSize{});
        // Sizes were checked when the node was built; a parent that shrank since then must
        // not give a negative or runaway box.
        const LayoutBox box = layoutSize(size, parentBox).value_or(parentBox);
        info.tui_content_width = clampSide(box.width);
        info.tui_content_height = clampSide(box.height);
    }
    // Must come after the box fields are written, because it reads them back through ownBoxFields;
    // earlier, the anchor point would be that of the old box.
    tui_updateReference(object);
    const platform::Vec2 at = layoutPosition(info.tui_pos, parentBox);
    // A text field is placed through setPos instead of x and y. Both the id and the type have to
    // match; another object with this id is placed like the rest.
    if (object.id == "inputtext") {
        if (auto* field = dynamic_cast<UiText*>(&object)) {
            field->setPos(at.x, at.y);
            return;
        }
    }
    object.x = at.x;
    object.y = at.y;
}

}  // namespace

// The pointer form of any_cast gives nullptr, without throwing, when userData is empty or holds
// another type. Callers use that as the test for a layout object.
LayoutInfo* layoutInfo(platform::DisplayObject& object) { return std::any_cast<LayoutInfo>(&object.userData); }

const LayoutInfo* layoutInfo(const platform::DisplayObject& object) {
    return std::any_cast<LayoutInfo>(&object.userData);
}

LayoutInfo& attachLayoutInfo(platform::DisplayObject& object) {
    // Existing fields are returned as they are, so a repeated call loses nothing. Otherwise new
    // fields replace whatever else userData held. The reference points into userData and ends when
    // that is assigned anew.
    if (LayoutInfo* info = layoutInfo(object)) return *info;
    object.userData = LayoutInfo{};
    return *layoutInfo(object);
}

LayoutBox contentAreaBox() {
    if (platform::Runtime* rt = platform::Runtime::current()) return {rt->contentWidth(), rt->contentHeight()};
    if (platform::hasCurrent()) return {platform::current().content().width, platform::current().content().height};
    return {640, 960};
}

LayoutBox layoutParentBox(const platform::DisplayObject* parent) {
    if (!parent) return contentAreaBox();
    if (auto box = ownBoxFields(*parent)) return *box;
    // A screen's view or the stage spans the screen; its drawn bounds would only tell what
    // happens to be inside it.
    if (!layoutInfo(*parent)) {
        // The dereference needs no check, since ownBoxFields has a box for every ScrollView.
        if (const platform::ScrollView* view = scrollViewHolding(*parent)) return *ownBoxFields(*view);
        return contentAreaBox();
    }
    return drawnSize(*parent);
}

LayoutBox layoutOwnBox(const platform::DisplayObject& object) {
    return ownBoxFields(object).value_or(drawnSize(object));
}

platform::DisplayObject* tui_all(platform::DisplayObject& from, std::string_view id) {
    // With duplicate ids the first hit ends the search. tui_find therefore gives nullptr when that
    // hit has another type, even if a later one would fit.
    if (from.id == id) return &from;
    if (platform::Group* g = from.asGroup()) {
        for (const auto& child : g->children()) {
            if (platform::DisplayObject* hit = tui_all(*child, id)) return hit;
        }
    }
    return nullptr;
}

std::string get_full_id(const platform::DisplayObject& object) {
    const LayoutInfo* info = layoutInfo(object);
    std::string path = object.id;
    std::shared_ptr<platform::DisplayObject> up = info ? info->parent_obj.lock() : nullptr;
    // The climb ends at an expired link, a removed object or an ancestor without an id, and the
    // path then starts below that point. For lblTitle in grpTop in root of scn_game the result is
    // "scn_game.root.grpTop.lblTitle".
    while (up && !up->removed() && !up->id.empty()) {
        path = up->id + "." + path;
        if (up->id == "root") break;
        const LayoutInfo* upInfo = layoutInfo(*up);
        up = upInfo ? upInfo->parent_obj.lock() : nullptr;
    }
    // The document name comes from the object itself, not from the ancestor where the climb ended.
    // An object without layout fields gives "." and its id.
    return (info ? info->document : std::string()) + "." + path;
}

void releaseLayout(platform::DisplayObject*& root) {
    // The pointer must be null or point to a live object, because it is used before it is cleared.
    if (root) tui_removeSelf(*root);
    root = nullptr;
}

void tui_removeSelf(platform::DisplayObject& object) {
    if (object.removed()) return;
    // Removal may drop the last other owner, so this reference keeps the object alive until the
    // function returns. It requires that the object is owned by a shared_ptr.
    auto keep = object.shared_from_this();
    if (platform::Group* g = object.asGroup()) {
        // Counting down keeps the remaining indices valid while children leave the group. The test
        // before the decrement also ends the unsigned loop at 0 without wrapping.
        for (size_t i = g->numChildren(); i-- > 0;) {
            platform::DisplayObject* child = g->child(i);
            if (child && (!child->id.empty() || layoutInfo(*child))) tui_removeSelf(*child);
        }
    }
    object.removeSelf();
}

void tui_updateReference(platform::DisplayObject& object) {
    const LayoutInfo* info = layoutInfo(object);
    if (!info) return;
    const LayoutAnchor& a = info->tui_anchor;
    if (auto box = ownBoxFields(object)) {
        const platform::Vec2 p = layoutAnchorPoint(layoutKindOf(info->tui_type), a, *box);
        object.setAnchorPoint(p.x, p.y);
        return;
    }
    // Without box fields the box is what the object draws. Take its real extent rather than
    // assume where the origin lies in it: a text field's frame reaches past its origin.
    const platform::Bounds b = object.localBounds();
    if (b.empty()) {
        object.setAnchorPoint(0, 0);
        return;
    }
    // With bounds starting at (-10, -5), 100 wide and 40 high, anchor (0.5, 0) gives (40, 35): the
    // middle of the bottom edge.
    object.setAnchorPoint(b.xMin + a.ax * b.width(), b.yMin + (1 - a.ay) * b.height());
}

void tui_updateLayout(platform::DisplayObject& object, platform::DisplayObject* parent) {
    LayoutInfo* info = layoutInfo(object);
    if (!info) return;
    // A parent passed in skips the scroll view case and is used as given.
    if (!parent) {
        // The root of a scroll view's content sits in the view's content group but is laid out
        // against the view, with its top edge on the top of the content.
        if (platform::ScrollView* view = scrollViewHolding(object); view && info->parent_obj.lock().get() == view) {
            layoutAgainst(object, *info, layoutParentBox(view));
            // These two assignments must follow layoutAgainst, which writes both values; only the
            // horizontal placement it worked out is kept.
            object.setAnchorPoint(object.anchorPoint().x, 0);
            object.y = 0;
            return;
        }
        parent = object.parent();
    }
    layoutAgainst(object, *info, layoutParentBox(parent));
}

void tui_updateChildrenLayout(platform::DisplayObject& object) {
    platform::Group* g = object.asGroup();
    if (!g) return;
    // Copy: a re-layout never adds or removes children, but stay safe if a text field does.
    const auto children = g->children();
    for (const auto& child : children) {
        // A child without layout fields keeps its place, but the walk still goes through it to
        // layout objects further down. The object passed in is not laid out itself, so update it
        // first if its own box has to change.
        if (layoutInfo(*child)) tui_updateLayout(*child);
        tui_updateChildrenLayout(*child);
    }
}

bool tui_setText(platform::DisplayObject& object, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(&object)) {
        label->setText(text);
        return true;
    }
    if (auto* bmf = dynamic_cast<platform::BitmapText*>(&object)) {
        bmf->setText(text);
        return true;
    }
    return false;
}

std::optional<std::string> tui_getText(const platform::DisplayObject& object) {
    if (const auto* label = dynamic_cast<const Label*>(&object)) return label->getText();
    if (const auto* bmf = dynamic_cast<const platform::BitmapText*>(&object)) return bmf->text();
    return std::nullopt;
}

bool tui_setTextParams(platform::DisplayObject& object, const TextParams& params) {
    if (auto* label = dynamic_cast<Label*>(&object)) {
        label->setTextParams(params);
        return true;
    }
    auto* bmf = dynamic_cast<platform::BitmapText*>(&object);
    if (!bmf) return false;
    LayoutInfo& info = attachLayoutInfo(*bmf);
    // The template is saved before the first fill, because setText below replaces the text and its
    // placeholders with it. Later calls fill the saved template again, not the previous result.
    if (!info.orgText) info.orgText = bmf->text();
    bmf->setText(fillTextParams(*info.orgText, params));
    return true;
}

platform::Image* tui_slice(platform::DisplayObject& panel, Slice which) {
    LayoutInfo* info = layoutInfo(panel);
    if (!info) return nullptr;
    // The slices are held weakly, so the panel's tree decides how long they live. The returned
    // pointer does not keep the image alive and should not be stored beyond the panel.
    auto image = info->slices[static_cast<size_t>(which)].lock();
    return image && !image->removed() ? image.get() : nullptr;
}

}  // namespace sluice

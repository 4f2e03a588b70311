// Loading layout documents: lookups, full ids and strings, the cache, events, nested documents
// and scroll views, text fields, bitmap-font labels, taking trees down and the tip.

#include <gtest/gtest.h>

#include <vector>

#include "common/widgets/ui_text.h"
#include "platform/bmfont/bitmap_text.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/tween/tween.h"
#include "platform/widgets/push_button.h"
#include "platform/widgets/scroll_view.h"
#include "tui_test_env.h"

namespace sluice {
namespace {

using platform::TouchPhase;
using testing::TuiEnv;

// Loads small documents written into the test resource folder and checks what the loader builds
// from them: ids, texts, events, scroll content and the final removal. Files have to be written
// before the load that reads them, and a document once read is served from the cache from then on.
// Loaded trees are searched by id, and touches are played through the runtime's dispatcher, which
// ends in the single handler given to load. Where a test looks at objects after their removal, it
// holds shared pointers to them.
class Loader : public TuiEnv {
protected:
    // Writes a complete bitmap font, a picture and its description, holding just the ten digits.
    // Texts set in it must therefore consist of digits.
    void writeDigitsFont() {
        savePicture("fonts/digits.png", 240, 32);
        std::string fnt =
            "info face=\"Digits\" size=28\ncommon lineHeight=32 base=26 scaleW=240 scaleH=32 pages=1\n"
            "page id=0 file=\"digits.png\"\nchars count=10\n";
        for (int i = 0; i < 10; ++i) {
            // Character 48 is the digit 0, and the cells are 24 wide side by side. The digit 4
            // gets id 52 and x 96, and ten cells fill the 240 wide picture.
            fnt += "char id=" + std::to_string(48 + i) + " x=" + std::to_string(24 * i) +
                   " y=0 width=24 height=32 xoffset=0 yoffset=0 xadvance=24 page=0\n";
        }
        writeRes("fonts/digits.fnt", fnt);
    }
};

TEST_F(Loader, FindsTheFirstMatchInPreOrderFromTheObjectItself) {
    // The nested list must exist before the outer document is loaded, because the scroll view
    // builds its content during that load.
    writeRes("list.tui", R"({"type": "group", "id": "content", "children": [
        {"type": "label", "id": "lblRow", "text": "row"}]})");
    auto* root = load("find.tui", R"({"type": "group", "id": "dup", "children": [
        {"type": "group", "id": "first", "children": [
            {"type": "rect", "id": "twin", "color": [1, 2, 3]}]},
        {"type": "rect", "id": "twin", "color": [1, 2, 3]},
        {"type": "scrollview", "id": "sv", "tui": "list.tui", "boxsize": [100, 100, 0]}]})");
    ASSERT_NE(root, nullptr);
    // The search tests the starting object itself before going down.
    EXPECT_EQ(tui_all(*root, "dup"), root);
    platform::DisplayObject* twin = tui_all(*root, "twin");
    ASSERT_NE(twin, nullptr);
    // Both rects are called twin. The one inside the first group wins although it lies deeper,
    // because a whole branch is finished before the next sibling.
    EXPECT_EQ(twin->parent()->id, "first");
    // The scroll view is met before its content, which carries the same id; the search enters
    // the view's inner content group, which has no id of its own.
    EXPECT_STREQ(tui_all(*root, "sv")->typeName(), "scrollview");
    ASSERT_NE(tui_all(*root, "lblRow"), nullptr);
    // The id exists, but it belongs to a label. The typed lookup gives null for the wrong type, so
    // callers must check it even when they know the id is there.
    EXPECT_EQ(tui_find<platform::ScrollView>(*root, "lblRow"), nullptr);
    EXPECT_EQ(tui_all(*root, "nothing"), nullptr);
    EXPECT_EQ(tui_all(*tui_all(*root, "first"), "dup"), nullptr);  // only downwards
}

TEST_F(Loader, FullIdsAndStringTableOverrides) {
    writeDigitsFont();
    writeRes("lang/lang.jsn", R"({"scn_game.root.lblTitle": "From the table",
        "scn_game.root.layer.lblDeep": "Deep {1}",
        "part.root.holder.partRoot.lblPart": "Nested text",
        "part_root.root.lblOwn": "Own root",
        "scn_game.root.bmf": "42"})");
    // The language is chosen after its table is written and before the document is loaded, because
    // the labels take their texts while they are built.
    mgr_lang.useLanguage("en");
    writeRes("ui/part.tui", R"({"type": "group", "id": "partRoot", "children": [
        {"type": "label", "id": "lblPart", "text": "doc"}]})");
    writeRes("part_root.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "label", "id": "lblOwn", "text": "doc"}]})");
    auto* root = load("screens/scn_game.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "label", "id": "lblTitle", "text": "document text"},
        {"type": "label", "id": "lblKeep", "text": "kept"},
        {"type": "label", "text": "no id"},
        {"type": "group", "id": "layer", "children": [{"type": "label", "id": "lblDeep", "text": "deep"}]},
        {"type": "tui", "id": "holder", "tui": "ui/part.tui"},
        {"type": "tui", "id": "holder2", "tui": "part_root.tui"},
        {"type": "labelbmf", "id": "bmf", "font": "fonts/digits.fnt", "text": "00"}]})");
    ASSERT_NE(root, nullptr);
    // The first part of a full id is the document's file name without its folder and extension, so
    // screens/scn_game.tui counts as scn_game.
    EXPECT_EQ(get_full_id(*root), "scn_game.root");
    EXPECT_EQ(get_full_id(find(root, "lblTitle")), "scn_game.root.lblTitle");
    // A node without an id is given "unknow", and can be looked up and named in the string table
    // under it.
    EXPECT_EQ(get_full_id(*tui_all(*root, "unknow")), "scn_game.root.unknow");
    EXPECT_EQ(get_full_id(find(root, "lblDeep")), "scn_game.root.layer.lblDeep");
    // A nested root that is not "root" leads on into the outer document's ids.
    EXPECT_EQ(get_full_id(find(root, "lblPart")), "part.root.holder.partRoot.lblPart");
    // A nested root called "root" ends the id there, so the holder2 node and the outer document do
    // not appear in it.
    EXPECT_EQ(get_full_id(find(root, "lblOwn")), "part_root.root.lblOwn");

    EXPECT_EQ(tui_getText(find(root, "lblTitle")), "From the table");
    // The table has no entry for this id, so the text of the document stays.
    EXPECT_EQ(tui_getText(find(root, "lblKeep")), "kept");
    EXPECT_EQ(tui_getText(find(root, "lblPart")), "Nested text");
    EXPECT_EQ(tui_getText(find(root, "lblOwn")), "Own root");
    EXPECT_EQ(tui_getText(find(root, "bmf")), "42");
    // The table's text is the template of setTextParams.
    auto& deep = find(root, "lblDeep");
    // The result tells whether the object has a text to fill; the same call serves plain labels
    // and, below, bitmap-font labels.
    ASSERT_TRUE(tui_setTextParams(deep, textParams("x")));
    EXPECT_EQ(tui_getText(deep), "Deep x");
    // With no values there is nothing to replace, so the table's text comes out as it was.
    ASSERT_TRUE(tui_setTextParams(find(root, "bmf"), textParams()));
    EXPECT_EQ(tui_getText(find(root, "bmf")), "42");
}

TEST_F(Loader, DocumentsAreReadOnceAndFailedReadsAreRetried) {
    writeRes("shared.tui", R"({"type": "group", "id": "sharedRoot"})");
    writeRes("cached.tui", R"({"type": "group", "id": "first", "children": [
        {"type": "tui", "id": "a", "tui": "shared.tui"}, {"type": "tui", "id": "b", "tui": "shared.tui"}]})");
    std::vector<platform::DisplayObject*> roots;
    for (int i = 0; i < 10; ++i) {
        // The first pass reads both files. The other nine run after one file has been rewritten
        // and the other deleted, so they can succeed with the old content just from the cache.
        roots.push_back(mgr_tui.loadtui("cached.tui"));
        if (i == 0) {
            // Later uses must not see the file again.
            writeRes("cached.tui", R"({"type": "group", "id": "second"})");
            std::filesystem::remove(resPath("shared.tui"));
        }
    }
    for (auto* r : roots) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, "first");
        // Holder b is the second use of the shared document within one tree, so even the first
        // load had to take it from the cache.
        EXPECT_NE(tui_all(*r, "b")->asGroup()->child(0), nullptr);  // the nested one, from the cache
    }
    EXPECT_NE(roots[0], roots[1]);  // every load builds new objects
    // One entry per document, however often it is used: cached.tui and shared.tui.
    EXPECT_EQ(mgr_res.tuistoredResource.size(), 2u);

    EXPECT_EQ(mgr_tui.loadtui("later.tui"), nullptr);
    // Storing the failure would make the file invisible even after it appears, which the second
    // load below relies on not happening.
    EXPECT_EQ(mgr_res.tuistoredResource.count("later.tui"), 0u);
    writeRes("later.tui", R"({"type": "rect", "id": "late", "color": [1, 2, 3]})");
    platform::DisplayObject* late = mgr_tui.loadtui("later.tui");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->id, "late");
}

TEST_F(Loader, ButtonsTouchableNodesAndScrollViewsReportToTheOneHandler) {
    writeRes("inner.tui", R"({"type": "button", "id": "btnInner", "imagedefault": ["", "images/button.png"]})");
    writeRes("rows.tui", R"({"type": "group", "id": "rows", "boxsize": [200, 300, 0]})");
    std::vector<std::string> seen;
    auto* root = load("events.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "button", "id": "btnGo", "imagedefault": ["", "images/button.png"],
         "imageover": ["", "images/button_over.png"], "pos": [100, 100, 1], "anchor": [0, 1]},
        {"type": "rect", "id": "rectTouch", "color": [1, 2, 3], "boxsize": [100, 100, 0], "pos": [400, 100, 1],
         "anchor": [0, 1], "touchable": true},
        {"type": "tui", "id": "holder", "tui": "inner.tui", "boxsize": [200, 80, 0], "pos": [100, 300, 1], "anchor": [0, 1]},
        {"type": "scrollview", "id": "sv", "tui": "rows.tui", "boxsize": [200, 200, 0], "pos": [100, 500, 1],
         "anchor": [0, 1], "direction": 1}]})",
        [&](const TuiEvent& e) {
            // A tap arrives without a phase, so the phase has to be tested before its name is
            // asked for.
            seen.push_back(e.target->id + ":" + (e.phase ? e.phaseName() : "tap"));
            // Returning true tells the sender that the event was handled.
            return true;
        });
    ASSERT_NE(root, nullptr);
    auto& touches = runtime_->touches();
    auto* button = tui_find<platform::PushButton>(*root, "btnGo");
    ASSERT_NE(button, nullptr);
    touches.touch(TouchPhase::Began, 150, 140);
    // Pressed state is read between began and ended, because the release would clear it.
    EXPECT_TRUE(button->pressed());  // the pressed picture shows while held
    touches.touch(TouchPhase::Moved, 160, 140);
    touches.touch(TouchPhase::Ended, 160, 140);
    // The points are chosen inside one target each: (450, 150) in the touchable rect, (150, 340)
    // in the nested document's button and (150, 600) in the scroll view.
    touches.touch(TouchPhase::Began, 450, 150);
    touches.touch(TouchPhase::Ended, 450, 150);
    touches.touch(TouchPhase::Began, 150, 340);
    touches.touch(TouchPhase::Ended, 150, 340);
    touches.touch(TouchPhase::Began, 150, 600);
    touches.touch(TouchPhase::Moved, 150, 560);
    touches.touch(TouchPhase::Ended, 150, 560);
    // The touchable rect reports a tap after its ended, while the buttons report no tap. The
    // nested button arrives at the same handler without any wiring of its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"btnGo:began", "btnGo:moved", "btnGo:ended", "rectTouch:began",
                                              "rectTouch:ended", "rectTouch:tap", "btnInner:began",
                                              "btnInner:ended", "sv:began", "sv:moved", "sv:ended"}));
    // The rows (300 high) scroll vertically in the 200-high view, and not sideways.
    auto* view = tui_find<platform::ScrollView>(*root, "sv");
    EXPECT_EQ(view->scrollHeight(), 300);
    // The drag went from 600 to 560, so the content moved by -40. That is within the 100 units
    // that a 300 high content can travel in a 200 high view.
    EXPECT_EQ(view->contentPosition().y, -40);
}

TEST_F(Loader, AHandlerThatThrowsIsContained) {
    auto* root = load("throws.tui", R"({"type": "button", "id": "btn", "imagedefault": ["", "images/button.png"]})",
                      [](const TuiEvent&) -> bool { throw std::runtime_error("handler broke"); });
    ASSERT_NE(root, nullptr);
    // The button is the root and gives no position, so it lies in the bottom-left corner of the
    // screen. At 80 high it covers y 880 to 960, which includes this point.
    runtime_->touches().touch(TouchPhase::Began, 10, 900);
    runtime_->touches().touch(TouchPhase::Ended, 10, 900);
    // The exception does not reach the dispatcher's caller; its message ends up in the error log
    // instead.
    EXPECT_NE(errorLog().find("handler broke"), std::string::npos) << errorLog();
}

TEST_F(Loader, ScrollViewContentTakesTheViewsIdAndStartsAtTheTop) {
    // The size is in percent of the view: 300% of 200 is 600 and 50% of 100 is 50. The position
    // counts from the bottom, which the scroll view overrides below.
    writeRes("pages.tui", R"({"type": "group", "id": "pages", "boxsize": [300, 50, 1], "pos": [30, 0, 0],
        "anchor": [0, 0], "children": [{"type": "rect", "id": "page", "color": [1, 2, 3], "pos": [0, 0, 1], "anchor": [0, 1]}]})");
    auto* root = load("scroll.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "scrollview", "id": "svPages", "tui": "pages.tui", "boxsize": [200, 100, 0], "pos": [50, 60, 1],
         "anchor": [0, 1], "direction": 0, "bounces": false}]})");
    ASSERT_NE(root, nullptr);
    auto* view = tui_find<platform::ScrollView>(*root, "svPages");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->content().numChildren(), 1u);
    platform::DisplayObject* content = view->content().child(0);
    EXPECT_EQ(content->id, "svPages");
    // The content's layout parent is the view itself and not the inner group it hangs in, so
    // percentages refer to the visible box. The link is weak and has to be locked before use.
    EXPECT_EQ(layoutInfo(*content)->parent_obj.lock().get(), view);
    // Laid out against the view (600 by 50), its top edge on the top of the content, its X kept.
    EXPECT_EQ(*layoutInfo(*content)->tui_content_width, 600);
    // Position [30, 0, 0] would put the content at the bottom of the view. Its y is forced to 0
    // instead, while the x of 30 is kept.
    EXPECT_EQ(content->y, 0);
    EXPECT_EQ(content->anchorPoint().y, 0);
    EXPECT_EQ(content->x, 30);
    // A rect has its origin in its centre, so (-300, -25) is the top-left corner of the 600 by 50
    // page. On screen that is the view's corner plus the offset: 50 + 30 = 80, and 60.
    EXPECT_POINT(find(root, "page").localToContent(-300, -25), 80, 60);
    // Horizontal only: the content can be scrolled over its whole width.
    EXPECT_EQ(view->scrollWidth(), 630);
    // The scroll width above counts the offset as well, 30 + 600. The height is the view's own, so
    // there is nothing to scroll downwards.
    EXPECT_EQ(view->scrollHeight(), 100);
    // A later re-layout keeps the content at the top.
    tui_updateChildrenLayout(*view);
    // The layout alone would move the content back to the bottom, so the correction has to be
    // applied again on each pass over the view's children.
    EXPECT_EQ(content->y, 0);
    EXPECT_EQ(content->x, 30);
}

TEST_F(Loader, TextFieldsNamedInputtextArePlacedByTheirWrapper) {
    // The two fields have the same box, position and anchor, so a difference between them could
    // come just from the id.
    auto* root = load("fields.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "inputtext", "id": "inputtext", "boxsize": [200, 40], "pos": [300, 400, 1], "anchor": [0, 1],
         "halign": "0", "fontsize": 30},
        {"type": "inputtext", "id": "txtOther", "boxsize": [200, 40], "pos": [300, 400, 1], "anchor": [0, 1]}]})");
    ASSERT_NE(root, nullptr);
    auto* wrapped = tui_find<UiText>(*root, "inputtext");
    auto* other = tui_find<UiText>(*root, "txtOther");
    ASSERT_NE(wrapped, nullptr);
    ASSERT_NE(other, nullptr);
    // The layout info sits on the wrapper object, so the typed lookup and the layout code work on
    // the same node.
    EXPECT_EQ(layoutInfo(*wrapped)->tui_type, "inputtext");
    // Both end up with their anchor point on (300, 400): the wrapper's setPos does it for the
    // one named "inputtext", the loader for the other.
    EXPECT_POINT(wrapped->getPos(), 300, 400);
    EXPECT_POINT(anchorOnScreen(*other), 300, 400);
    // The top-left corner of the drawn frame is the point placed.
    const auto b = other->contentBounds();
    // Anchor [0, 1] is the left end of the top edge, so the frame has to start exactly at the
    // position given.
    EXPECT_POINT((platform::Vec2{b.xMin, b.yMin}), 300, 400);
}

TEST_F(Loader, TakingATreeDownRemovesEveryObjectChildrenFirst) {
    writeRes("part.tui", R"({"type": "group", "id": "partRoot", "children": [{"type": "label", "id": "lblPart"}]})");
    auto* root = load("down.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "group", "id": "layer", "children": [{"type": "rect", "id": "r", "color": [1, 2, 3]}]},
        {"type": "button", "id": "btn", "imagedefault": ["", "images/button.png"]},
        {"type": "tui", "id": "holder", "tui": "part.tui"}]})");
    ASSERT_NE(root, nullptr);
    std::vector<std::shared_ptr<platform::DisplayObject>> kept;
    // The list takes in the nested document's root and its label, so the removal has to go through
    // the holder as well.
    for (const char* id : {"root", "layer", "r", "btn", "holder", "partRoot", "lblPart"}) {
        // The shared pointers keep the objects alive past their removal; without them, asking for
        // removed() below would touch freed memory.
        kept.push_back(find(root, id).shared_from_this());
    }
    tui_removeSelf(*root);
    // The root must also be gone from the stage's list of children, besides being marked as
    // removed.
    EXPECT_EQ(runtime_->stage().indexOf(kept[0].get()), std::nullopt);
    for (const auto& o : kept) EXPECT_TRUE(o->removed()) << o->id;
}

TEST_F(Loader, TheTipFadesOutAndRemovesItself) {
    platform::Group* tip = mgr_tui.showTip("Saved");
    ASSERT_NE(tip, nullptr);
    // The tip removes itself at the end of its fade, so this pointer keeps it readable for the
    // last check.
    auto keep = tip->shared_from_this();
    EXPECT_EQ(tip->parent(), &runtime_->stage());
    // The middle of the 640 by 960 content area.
    EXPECT_POINT((platform::Vec2{tip->x, tip->y}), 320, 480);
    // The square comes first and the label second, so the text is drawn over its dark background.
    ASSERT_EQ(tip->numChildren(), 2u);
    auto* square = dynamic_cast<platform::Rect*>(tip->child(0));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->width(), 300);
    EXPECT_EQ(square->cornerRadius(), 12);
    EXPECT_EQ(square->alpha, 0.8);
    EXPECT_EQ(square->color, (platform::Color{0, 0, 0, 255}));
    auto* label = dynamic_cast<Label*>(tip->child(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Saved");
    EXPECT_EQ(label->label_obj()->options().fontSize, 40);
    const auto text = label->label_obj()->contentBounds();
    // The label is centred on the tip's origin, so its text lands on the middle of the screen
    // whatever its length.
    EXPECT_NEAR((text.xMin + text.xMax) / 2, 320, 1e-9);
    EXPECT_NEAR((text.yMin + text.yMax) / 2, 480, 1e-9);
    runtime_->advance(750);
    // Time moves just through advance, so the fade can be caught halfway without waiting. The
    // tolerance leaves room for the steps in which it runs.
    EXPECT_NEAR(tip->alpha, 0.5, 0.05);
    EXPECT_FALSE(tip->removed());
    runtime_->advance(800);
    // By 1550 in total the fade has ended and the tip has taken itself off the stage without any
    // call from here.
    EXPECT_TRUE(tip->removed());
}

}  // namespace
}  // namespace sluice

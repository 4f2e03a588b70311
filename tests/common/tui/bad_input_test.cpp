// Broken layout documents: every bad node is skipped with an error entry naming what is wrong,
// its siblings are built, and nothing crashes or recurses without end.

#include <gtest/gtest.h>

#include "platform/widgets/push_button.h"
#include "platform/widgets/scroll_view.h"
#include "tui_test_env.h"

namespace sluice {
namespace {

using testing::TuiEnv;

// Adds to the layout environment a sheet with a single named frame, "one", so that a case can ask
// for a frame missing from a sheet that is itself present.
class BadInput : public TuiEnv {
protected:
    void SetUp() override {
        // The base goes first: the picture and the sheet are written into the environment it
        // prepares.
        TuiEnv::SetUp();
        savePicture("images/sheet.png", 64, 32);
        writeRes("images/sheet.jsn", R"({"options": {"frames": [{"x": 0, "y": 0, "width": 32, "height": 32}]},
            "names": {"one": 1}})");
    }
    // The error entries written since the last call.
    std::string newErrors() {
        // Reads the whole log and returns the part past seen_. The call uses the entries up, so a
        // test that checks several texts has to keep the result in a variable. The min keeps
        // substr from throwing if the log has become shorter than the last position.
        const std::string all = errorLog();
        const std::string fresh = all.substr(std::min(seen_, all.size()));
        seen_ = all.size();
        return fresh;
    }
    // Length of the log in bytes at the last call. Each test gets a fresh fixture, so the first
    // call returns everything logged since the start.
    size_t seen_ = 0;
};

// Each bad node is put in front of a good rect inside a group. One remaining child with the id
// "ok" proves both that the bad node is gone and that building went on after it.
TEST_F(BadInput, MalformedNodesAreSkippedAndTheirSiblingsBuilt) {
    // The node is raw JSON pasted into the children list, so it may also be a plain text instead
    // of an object. The second field is only a part of the expected entry.
    struct Case {
        const char* node;
        const char* reported;
    };
    // A row should hold a single fault, or another one may be reported first. This is why rects
    // that test other fields carry a valid color, which is a required field. The inset rows work
    // against an imagesize 90 wide: 50 + 50 = 100 leaves no middle, and 1e20 must end in the same
    // message although it fits no integer type.
    const Case cases[] = {
        {R"({"type": "circle", "id": "bad"})", "unknown type \"circle\""},
        {R"({"id": "bad"})", "it has no type"},
        {R"({"type": 5, "id": "bad"})", "field \"type\" must be a text"},
        {R"("just text")", "a node must be an object"},
        {R"({"type": "rect", "id": 7, "color": [1, 2, 3]})", "field \"id\" must be a text"},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "pos": "10,20"})", "field \"pos\" must be a list of 3 numbers"},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "pos": [10, 20]})", "field \"pos\" must be a list of 3 numbers"},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "pos": [10, "20", 0]})", "field \"pos\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "anchor": [0.5]})", "field \"anchor\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "boxsize": "big"})", "field \"boxsize\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "contentsize": [10]})", "field \"contentsize\""},
        {R"({"type": "group", "id": "bad", "boxsize": [10, 20]})", "the size must be [w, h, mode]"},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "boxsize": [-10, 20, 0]})", "negative or too large"},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "boxsize": [1e9, 20, 0]})", "negative or too large"},
        {R"({"type": "group", "id": "bad", "boxsize": [700, 0, 2]})", "negative or too large"},
        {R"({"type": "scrollview", "id": "bad", "tui": "x.tui", "boxsize": [10, 10, 9]})", "size mode 9 is not one of 0 to 4"},
        {R"({"type": "rect", "id": "bad"})", "field \"color\" is required"},
        {R"({"type": "rect", "id": "bad", "color": "red"})", "field \"color\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2]})", "field \"color\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "scale": "2"})", "field \"scale\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "flip": [1, 0]})", "field \"flip\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "alpha": "half"})", "field \"alpha\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "rotation": [90]})", "field \"rotation\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "touchable": "yes"})", "field \"touchable\""},
        {R"({"type": "rect", "id": "bad", "color": [1, 2, 3], "blendmode": 3})", "field \"blendmode\""},
        {R"({"type": "sprite", "id": "bad"})", "field \"image\" is required"},
        {R"({"type": "sprite", "id": "bad", "image": 5})", "field \"image\" must be an image reference"},
        {R"({"type": "sprite", "id": "bad", "image": "images/none.png"})", "image images/none.png is missing"},
        {R"({"type": "sprite", "id": "bad", "image": ["images/sheet.jsn", "two"]})", "images/sheet.jsn frame two is missing"},
        {R"({"type": "sprite", "id": "bad", "image": "images/none.png", "children": []})", "is missing"},
        {R"({"type": "scale9sprite", "id": "bad", "image": ["", "images/panel.png"], "insetleft": 0, "insetright": 0,
             "insettop": 0, "insetbottom": 0})", "field \"imagesize\" is required"},
        {R"({"type": "scale9sprite", "id": "bad", "image": ["", "images/panel.png"], "imagesize": [90, 60],
             "insetleft": 50, "insetright": 50, "insettop": 0, "insetbottom": 0})", "the insets leave no middle"},
        {R"({"type": "scale9sprite", "id": "bad", "image": ["", "images/panel.png"], "imagesize": [90, 60],
             "insetleft": 1e20, "insetright": 0, "insettop": 0, "insetbottom": 0})", "the insets leave no middle"},
        {R"({"type": "scale9sprite", "id": "bad", "image": ["", "images/panel.png"], "imagesize": [90, 60],
             "insetleft": -1, "insetright": 0, "insettop": 0, "insetbottom": 0})", "insets must not be negative"},
        {R"({"type": "scale9sprite", "id": "bad", "image": ["", "images/panel.png"], "imagesize": [900, 60],
             "insetleft": 0, "insetright": 0, "insettop": 0, "insetbottom": 0})", "smaller than its imagesize"},
        {R"({"type": "scale9sprite", "id": "bad", "image": ["", "images/panel.png"], "imagesize": [90, 60]})",
         "field \"insetleft\" is required"},
        {R"({"type": "button", "id": "bad", "imagedefault": ["", "images/none.png"]})", "image images/none.png is missing"},
        {R"({"type": "button", "id": "bad"})", "field \"imagedefault\" is required"},
        {R"({"type": "label", "id": "bad", "text": ["a"]})", "field \"text\""},
        {R"({"type": "label", "id": "bad", "wrap": "yes"})", "field \"wrap\""},
        {R"({"type": "label", "id": "bad", "boxsize": [-5, 10]})", "field \"boxsize\" must not be negative"},
        {R"({"type": "label", "id": "bad", "font": 12})", "field \"font\""},
        {R"({"type": "labelbmf", "id": "bad", "text": "1"})", "field \"font\" is required"},
        {R"({"type": "labelbmf", "id": "bad", "font": "fonts/none.fnt"})", "font fonts/none.fnt cannot be used"},
        {R"({"type": "inputtext", "id": "bad"})", "field \"boxsize\" is required"},
        {R"({"type": "inputtext", "id": "bad", "boxsize": [10, 10], "focusKeyboard": 1})", "field \"focusKeyboard\""},
        {R"({"type": "tui", "id": "bad"})", "field \"tui\" is required"},
        {R"({"type": "tui", "id": "bad", "tui": ["x.tui"]})", "field \"tui\" must be a text"},
        {R"({"type": "scrollview", "id": "bad", "tui": ""})", "field \"tui\" must name a document"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A name of its own for each case lets the check below tie the log entry to this document,
        // and keeps the cases apart in stores that go by document name.
        const std::string name = "bad_" + std::to_string(n++) + ".tui";
        // Names the document and its node in any failure, since all cases share the same checks.
        SCOPED_TRACE(name + " " + c.node);
        auto* root = load(name, std::string(R"({"type": "group", "id": "root", "children": [)") + c.node +
                                    R"(, {"type": "rect", "id": "ok", "color": [1, 2, 3]}]})");
        ASSERT_NE(root, nullptr);
        // A fatal check, because child(0) below needs a child to exist. When it fails, the
        // remaining cases do not run.
        ASSERT_EQ(root->asGroup()->numChildren(), 1u);
        EXPECT_EQ(root->asGroup()->child(0)->id, "ok");
        // Taken once per case, so that "skipped" from an earlier case cannot satisfy the checks of
        // this one.
        const std::string errors = newErrors();
        EXPECT_NE(errors.find(name), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reported), std::string::npos) << errors;
        EXPECT_NE(errors.find("skipped"), std::string::npos) << errors;
    }
}

// The counterpart to the table above: here the fault lies in a part the object can do without. A
// missing default image drops a button, a missing pressed image does not; a broken children field
// leaves an empty group; and unusable label options fall back to defaults.
TEST_F(BadInput, OptionalPartsThatAreBrokenAreLeftOutOfAnObjectThatIsStillBuilt) {
    auto* root = load("lenient.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "button", "id": "btn", "imagedefault": ["", "images/button.png"], "imageover": ["", "images/none.png"]},
        {"type": "group", "id": "grp", "children": "not a list"},
        {"type": "label", "id": "lbl", "fontsize": "big", "halign": [1], "valign": "sideways"},
        {"type": "scrollview", "id": "sv", "tui": "x.tui", "direction": "up", "bounces": 5}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(tui_find<platform::PushButton>(*root, "btn"), nullptr);
    EXPECT_EQ(tui_all(*root, "grp")->asGroup()->numChildren(), 0u);
    auto* label = tui_find<Label>(*root, "lbl");
    ASSERT_NE(label, nullptr);
    // The default size, used because "big" is not a number.
    EXPECT_EQ(label->label_obj()->options().fontSize, 20);
    // A label without a text field holds a single space, not an empty text.
    EXPECT_EQ(label->getText(), " ");
    EXPECT_EQ(label->halign(), LabelHAlign::Center);
    EXPECT_NE(tui_find<platform::ScrollView>(*root, "sv"), nullptr);
    const std::string errors = newErrors();
    // Only the entries for the button and the group are checked; the label and the scroll view are
    // tested for being built, not for what they report.
    EXPECT_NE(errors.find("pressed image images/none.png is missing"), std::string::npos) << errors;
    EXPECT_NE(errors.find("field \"children\" must be a list of nodes"), std::string::npos) << errors;
}

// Covers a document that nests itself, a cycle over two documents, and nested documents that
// cannot be used. In each case the holder itself stays in the tree with nothing inside, so code
// that looks it up by id still finds it.
TEST_F(BadInput, NestedDocumentsThatAreMissingOrNestThemselvesLeaveAnEmptyHolder) {
    // Nested documents are read while the outer one is being built, so all the files have to exist
    // before the first loadtui.
    writeRes("self.tui", R"({"type": "group", "id": "selfRoot", "children": [
        {"type": "tui", "id": "again", "tui": "self.tui"}, {"type": "rect", "id": "after", "color": [1, 2, 3]}]})");
    writeRes("ping.tui", R"({"type": "group", "id": "pingRoot", "children": [{"type": "tui", "id": "toPong", "tui": "pong.tui"}]})");
    writeRes("pong.tui", R"({"type": "group", "id": "pongRoot", "children": [{"type": "scrollview", "id": "toPing", "tui": "ping.tui"}]})");
    writeRes("badroot.tui", R"({"type": "hexagon", "id": "x"})");

    auto* self = mgr_tui.loadtui("self.tui");
    ASSERT_NE(self, nullptr);
    // The inner reference is refused at once, not after some rounds of nesting: the holder has no
    // children at all, and the rect after it is still built.
    EXPECT_EQ(tui_all(*self, "again")->asGroup()->numChildren(), 0u);
    EXPECT_NE(tui_all(*self, "after"), nullptr);
    EXPECT_NE(newErrors().find("nests self.tui, which is already being built"), std::string::npos);

    auto* ping = mgr_tui.loadtui("ping.tui");
    ASSERT_NE(ping, nullptr);
    // The scroll view belongs to pong.tui but is found from the root of ping.tui, so the first
    // nesting worked and only the way back to ping.tui was refused.
    auto* back = tui_find<platform::ScrollView>(*ping, "toPing");
    ASSERT_NE(back, nullptr);
    // What a scroll view nests goes into its content group, so that is where emptiness has to be
    // checked.
    EXPECT_EQ(back->content().numChildren(), 0u);
    EXPECT_NE(newErrors().find("nests ping.tui, which is already being built"), std::string::npos);

    // One holder of each kind points to a file that does not exist, and a third to a file that
    // decodes but has a root of unknown type. The two causes get different messages, checked
    // below.
    auto* holes = load("holes.tui", R"({"type": "group", "id": "root", "children": [
        {"type": "tui", "id": "missing", "tui": "nowhere.tui"},
        {"type": "scrollview", "id": "svMissing", "tui": "nowhere.tui"},
        {"type": "tui", "id": "broken", "tui": "badroot.tui"}]})");
    ASSERT_NE(holes, nullptr);
    EXPECT_EQ(tui_all(*holes, "missing")->asGroup()->numChildren(), 0u);
    EXPECT_EQ(tui_find<platform::ScrollView>(*holes, "svMissing")->content().numChildren(), 0u);
    EXPECT_EQ(tui_all(*holes, "broken")->asGroup()->numChildren(), 0u);
    const std::string errors = newErrors();
    EXPECT_NE(errors.find("nests nowhere.tui, which cannot be read"), std::string::npos) << errors;
    EXPECT_NE(errors.find("nests badroot.tui, whose root builds nothing"), std::string::npos) << errors;
}

// The roots fail in different ways: an unknown type, a list instead of an object, text cut off in
// the middle, a rect without its required color, and a file that was never written. At the root
// there is no parent to carry on with, so the caller gets a null pointer and must check for it.
TEST_F(BadInput, DocumentsWhoseRootBuildsNothingGiveNothing) {
    EXPECT_EQ(load("r1.tui", R"({"type": "hexagon"})"), nullptr);
    EXPECT_EQ(load("r2.tui", R"([{"type": "group"}])"), nullptr);
    EXPECT_EQ(load("r3.tui", R"({"type": "group", "children": [)"), nullptr);
    EXPECT_EQ(load("r4.tui", R"({"type": "rect", "id": "x", "boxsize": [1, 1, 0]})"), nullptr);
    EXPECT_EQ(mgr_tui.loadtui("absent.tui"), nullptr);
    const std::string errors = newErrors();
    EXPECT_NE(errors.find("layout document r1.tui builds nothing"), std::string::npos) << errors;
    EXPECT_NE(errors.find("layout document absent.tui cannot be read"), std::string::npos) << errors;
    // Text that does not decode must leave no entry in the store under its document name.
    EXPECT_EQ(mgr_res.tuistoredResource.count("r3.tui"), 0u);
}

// No document nests another here, so the check for documents already being built cannot stop it; a
// limit on the depth of the tree has to.
TEST_F(BadInput, ATreeTooDeepIsCutOffWithAnErrorEntry) {
    std::string doc;
    const int depth = 500;
    // Each round opens one group and its children list, so for i = 3 the text added is {"type":
    // "group", "id": "g3", "children": [ and the next group lands inside it.
    for (int i = 0; i < depth; ++i) doc += R"({"type": "group", "id": "g)" + std::to_string(i) + R"(", "children": [)";
    doc += R"({"type": "rect", "id": "leaf", "color": [1, 2, 3]})";
    // Closes the list and the object of every group, so the document is valid JSON and depth is
    // its only fault.
    for (int i = 0; i < depth; ++i) doc += "]}";
    auto* root = load("deep.tui", doc);
    ASSERT_NE(root, nullptr);
    // The groups g0 to g63 make 64 levels and are kept; g64 and everything below it, the leaf
    // included, is left out. The caller still gets the upper part of the tree.
    EXPECT_NE(tui_all(*root, "g63"), nullptr);
    EXPECT_EQ(tui_all(*root, "g64"), nullptr);
    EXPECT_EQ(tui_all(*root, "leaf"), nullptr);
    EXPECT_NE(newErrors().find("the tree is nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace sluice

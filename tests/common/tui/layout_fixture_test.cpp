// The layout fixture (tests/fixtures/res/test_layout.tui with a nested document and a scroll
// view, read from the test resource folder): every node lands where the layout tables put it
// on a 640 by 1136 screen, both built in the process and through the layout viewer of the real
// program.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "common/core_test_env.h"
#include "common/tui/mgr_tui.h"
#include "common/widgets/ui_text.h"
#include "platform/core/sdl_handles.h"
#include "platform/runtime/runtime.h"
#include "platform/widgets/push_button.h"
#include "platform/widgets/scroll_view.h"
#include "support/program_run.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;

// Compares a whole laid-out document with one table of expected points and boxes, by two routes.
// The first loads the document in the process and asks the built objects for their anchor points
// and bounds. The second runs the real program, then reads the JSON dump and the PNG it wrote.
// Both walk the same table, so a changed layout has to be corrected in one place. Lookups go by id
// and take the first match from the root down.
struct Box {
    double x, y, w, h;
};

// What the tables give for the shipped document, in content coordinates: the point where
// each object's anchor point went, and the box it draws.
struct Expected {
    const char* id;
    double ax, ay;
    // Left empty for labels, the text field and the group layerMid, where the loops check just the
    // anchor point.
    std::optional<Box> box;
};
// The anchor can be any point of the box. For panel9 it is the top-right corner, 320 + 300 = 620
// at y 100; for btnPlay it is the bottom-right one, 330 + 300 = 630 and 1020 + 96 = 1116.
const Expected kExpected[] = {
    {"root", 0, 1136, Box{0, 0, 640, 1136}},
    {"rectBg", 320, 568, Box{0, 0, 640, 1136}},
    {"lblTitle", 320, 56.8, std::nullopt},
    {"sprDrop", 10, 100, Box{10, 100, 120, 150}},
    {"lblOnDrop", 10, 220, std::nullopt},
    {"panel9", 620, 100, Box{320, 100, 300, 200}},
    {"bmfScore", 150, 266, Box{150, 250, 96, 32}},
    {"layerMid", 10, 320, std::nullopt},
    {"rectMid", 170, 462, Box{20, 330, 300, 264}},
    {"lblMid", 20, 330, std::nullopt},
    {"lblWrap", 170, 575.6, std::nullopt},
    {"tuiNested", 620, 320, Box{332, 320, 288, 240}},
    {"nestedRoot", 332, 560, Box{332, 320, 288, 240}},
    {"rectNested", 476, 440, Box{332, 320, 288, 240}},
    {"lblNested", 332, 330, std::nullopt},
    {"btnNested", 476, 512, Box{356, 435.2, 240, 76.8}},
    {"svList", 20, 620, Box{20, 620, 600, 180}},
    {"rectItem1", 30, 630, Box{30, 630, 180, 160}},
    {"txtName", 20, 936, std::nullopt},
    {"sprTile", 10, 1116, Box{10, 1036, 80, 80}},
    {"sprFlip", 120, 1076, Box{100, 1056, 40, 40}},
    {"rectTurned", 280, 1016, Box{280, 1016, 40, 100}},
    {"btnPlay", 630, 1116, Box{330, 1020, 300, 96}},
    {"lblPlay", 330, 1116, std::nullopt},
};

class LayoutFixture : public testing::CoreEnv {
protected:
    // The base environment comes first, then the resource folder and configuration, and the
    // runtime last, so that it starts with all of them in place.
    void SetUp() override {
        CoreEnv::SetUp();
        useResources(testing::Resources::Fixtures);
        quietConfig();
        runtime_ = std::make_unique<platform::Runtime>(platform::RuntimeOptions{640, 1136});
    }
    // Takes things down in reverse: the services are reset while the runtime still exists, then
    // the runtime goes, and the base environment last.
    void TearDown() override {
        game::resetServicesForTests();
        runtime_.reset();
        CoreEnv::TearDown();
    }

    // The real program's layout viewer on the test resources.
    testing::ProgramResult runViewer(std::vector<std::string> args) const {
        // The test's own temporary folder serves as the program's home, and the fixture resources
        // replace the shipped ones. The caller's arguments follow these.
        std::vector<std::string> argv{SLUICE_BINARY, "--headless", "--res", SLUICE_TEST_RES, "--home", root_.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        // Error output is merged into the normal output, so a test can search one string for the
        // program's messages.
        return testing::runProgram(argv, {.errorsToOutput = true});
    }

    // Built in SetUp rather than with the fixture, because it has to come after the resource
    // setup.
    std::unique_ptr<platform::Runtime> runtime_;
};

TEST_F(LayoutFixture, EveryNodeLandsWhereTheTablesPutIt) {
    platform::DisplayObject* root = mgr_tui.loadtui("test_layout.tui");
    ASSERT_NE(root, nullptr) << errorLog();
    // The tree comes back without a parent. It goes on the stage before anything is measured,
    // since content coordinates are worked out through the parents.
    runtime_->stage().insert(root);
    EXPECT_EQ(errorLog(), "");
    for (const auto& e : kExpected) {
        SCOPED_TRACE(e.id);
        // The id svList belongs to both the scroll view and its content; the view is met first, so
        // the table's row describes the view.
        platform::DisplayObject* o = tui_all(*root, e.id);
        ASSERT_NE(o, nullptr);
        // The anchor point is in the object's local coordinates, so it is mapped to the screen
        // before it is compared. This works for objects with a top-left origin and for centred
        // ones alike.
        const auto at = o->localToContent(o->anchorPoint().x, o->anchorPoint().y);
        EXPECT_NEAR(at.x, e.ax, 1e-6);
        EXPECT_NEAR(at.y, e.ay, 1e-6);
        if (!e.box) continue;
        const auto b = o->contentBounds();
        EXPECT_NEAR(b.xMin, e.box->x, 1e-6);
        EXPECT_NEAR(b.yMin, e.box->y, 1e-6);
        EXPECT_NEAR(b.width(), e.box->w, 1e-6);
        EXPECT_NEAR(b.height(), e.box->h, 1e-6);
    }
    // Every type, with the kinds the tables give them.
    const std::pair<const char*, const char*> types[] = {
        {"root", "group"},          {"rectBg", "rect"},         {"lblTitle", "label"},     {"sprDrop", "spritegroup"},
        {"panel9", "scale9sprite"}, {"bmfScore", "labelbmf"},   {"tuiNested", "tui"},      {"svList", "scrollview"},
        {"txtName", "inputtext"},   {"sprTile", "sprite"},      {"btnPlay", "button"},
    };
    // These ids all appear in the table above, whose loop ends the test on a missing one, so the
    // lookups can be dereferenced here.
    for (const auto& [id, type] : types) EXPECT_EQ(layoutInfo(*tui_all(*root, id))->tui_type, type) << id;

    // The boxes that are not drawn: label and group boxes from their fields.
    auto* title = tui_find<Label>(*root, "lblTitle");
    EXPECT_EQ(title->boxWidth(), 600);
    // The origin of a label is the top-left corner of its box: 600 wide and centred on x 320, it
    // starts at 320 - 300 = 20.
    EXPECT_NEAR(title->localToContent(0, 0).x, 20, 1e-6);
    EXPECT_NEAR(title->localToContent(0, 0).y, 26.8, 1e-6);
    EXPECT_EQ(*layoutInfo(*tui_all(*root, "layerMid"))->tui_content_height, 284);
    // Text alignment inside the label boxes.
    const auto mid = tui_find<Label>(*root, "lblMid")->label_obj()->contentBounds();
    EXPECT_NEAR(mid.xMin, 20, 1e-6);
    EXPECT_NEAR(mid.yMin, 330, 1e-6);
    const auto play = tui_find<Label>(*root, "lblPlay")->label_obj()->contentBounds();
    // The label is centred in the button's box: 330 to 630 gives 480, and 1020 to 1116 gives 1068.
    EXPECT_NEAR((play.xMin + play.xMax) / 2, 480, 1e-6);
    EXPECT_NEAR((play.yMin + play.yMax) / 2, 1068, 1e-6);

    // The scroll view's content is the nested document's root, scrolling sideways only.
    auto* view = tui_find<platform::ScrollView>(*root, "svList");
    // The content root takes over the id of the view that holds it.
    EXPECT_EQ(view->content().child(0)->id, "svList");
    // The content is wider than the 600 of the view but exactly as high as its 180, which leaves
    // no vertical travel.
    EXPECT_EQ(view->scrollWidth(), 1210);
    EXPECT_EQ(view->scrollHeight(), 180);
    // The text field named "inputtext" was placed by its wrapper, the other by its anchor.
    EXPECT_NEAR(tui_find<UiText>(*root, "inputtext")->getPos().x, 470, 1e-6);
    EXPECT_NEAR(tui_find<UiText>(*root, "inputtext")->getPos().y, 840, 1e-6);
    const auto name = tui_all(*root, "txtName")->contentBounds();
    EXPECT_NEAR(name.xMin, 20, 1e-6);
    EXPECT_NEAR(name.yMin, 936, 1e-6);
    // The id starts at the nested document's name and runs on through the tuiNested node that
    // holds it, because the nested root is not called "root".
    EXPECT_EQ(get_full_id(*tui_all(*root, "lblNested")), "test_nested.root.tuiNested.nestedRoot.lblNested");
}

// The pixel of a PNG as r, g, b.
std::array<int, 3> pixelAt(SDL_Surface* s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    // Rows are stepped by the pitch, which may be larger than width times pixel size because of
    // padding. The caller must stay inside the picture; nothing is checked here.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    // Copying just the bytes of one pixel works for 3-byte formats too, and avoids an unaligned
    // read. The bytes not copied stay zero from the initialisation above.
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// Searches depth first, a node before its children, which matches the order of the in-process
// lookup for duplicate ids. The result points into the tree passed in, so that tree must outlive
// it; null means no match.
const nlohmann::ordered_json* findById(const nlohmann::ordered_json& node, const std::string& id) {
    if (node.value("id", "") == id) return &node;
    if (auto kids = node.find("children"); kids != node.end()) {
        for (const auto& k : *kids) {
            if (const auto* hit = findById(k, id)) return hit;
        }
    }
    return nullptr;
}

TEST_F(LayoutFixture, TheViewerWritesTheScreenshotAndTheDumpOfTheLayout) {
    const fs::path shot = root_ / "layout.png", dump = root_ / "layout.json";
    const auto viewer = runViewer({"--tui", "test_layout.tui", "--shot", shot.string(), "--dump", dump.string()});
    ASSERT_EQ(viewer.exitCode, 0) << viewer.output;

    // A dump that cannot be read is parsed as JSON null. Asking that for an id throws, so the test
    // fails instead of passing on nothing.
    const auto tree = nlohmann::ordered_json::parse(platform::FileAreas::readFile(dump).value_or("null"));
    for (const auto& e : kExpected) {
        SCOPED_TRACE(e.id);
        const auto* node = findById(tree, e.id);
        ASSERT_NE(node, nullptr);
        // The node is const, so indexing cannot add a missing key: the dump has to contain anchor
        // with x and y for every node in the table.
        EXPECT_NEAR((*node)["anchor"]["x"].get<double>(), e.ax, 1e-3);
        EXPECT_NEAR((*node)["anchor"]["y"].get<double>(), e.ay, 1e-3);
        if (!e.box) continue;
        EXPECT_NEAR((*node)["bounds"]["x"].get<double>(), e.box->x, 1e-3);
        EXPECT_NEAR((*node)["bounds"]["y"].get<double>(), e.box->y, 1e-3);
        EXPECT_NEAR((*node)["bounds"]["width"].get<double>(), e.box->w, 1e-3);
        EXPECT_NEAR((*node)["bounds"]["height"].get<double>(), e.box->h, 1e-3);
    }
    EXPECT_EQ((*findById(tree, "lblTitle"))["text"], "Layout test");

    // The owner frees the surface at the end of the test; the raw pointer below merely borrows it.
    const platform::SurfacePtr owned(IMG_Load(shot.c_str()));
    SDL_Surface* picture = owned.get();
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(picture->h, 1136);
    // Each sample point lies inside a box of the table and clear of the others drawn on top. For
    // example, (300, 1066) is the middle of rectTurned, and (476, 400) is in rectNested above its
    // button, which starts at 435.2.
    EXPECT_EQ(pixelAt(picture, 600, 900), (std::array<int, 3>{28, 52, 84}));     // the background
    EXPECT_EQ(pixelAt(picture, 300, 1066), (std::array<int, 3>{220, 90, 60}));   // the turned rectangle
    EXPECT_EQ(pixelAt(picture, 476, 400), (std::array<int, 3>{90, 60, 120}));    // the nested document
    EXPECT_EQ(pixelAt(picture, 100, 700), (std::array<int, 3>{200, 80, 80}));    // the first scroll item
}

TEST_F(LayoutFixture, TheViewerFailsClearlyOnADocumentItCannotBuild) {
    // A document that cannot be built gives exit code 1, a message naming it, and no picture file.
    const auto missing = runViewer({"--tui", "missing.tui", "--shot", (root_ / "x.png").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("missing.tui cannot be built"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(root_ / "x.png"));
    // An option without its value is a usage error and has its own exit code, 2.
    EXPECT_EQ(runViewer({"--tui"}).exitCode, 2);
}

}  // namespace
}  // namespace sluice

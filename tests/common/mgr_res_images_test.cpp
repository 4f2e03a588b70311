/*
 * Checks how mgr_res turns an image reference, either a plain path or a sheet description with a
 * frame name, into images and sprites. The fixture paints two solid pictures with SDL and writes a
 * sheet description beside them, so that sizes, frame names and indices are known. A reference
 * that cannot be resolved gives a null pointer, and an unknown frame name also leaves a line in
 * the debug log.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "common/core_test_env.h"
#include "platform/core/sdl_handles.h"
#include "platform/display/image.h"
#include "platform/display/image_sheet.h"
#include "platform/runtime/runtime.h"

namespace sluice {
namespace {

namespace fs = std::filesystem;

class MgrResImages : public testing::CoreEnv {
protected:
    void SetUp() override {
        CoreEnv::SetUp();
        useDefaultConfig({{"debug", true}, {"debuglog", true}, {"debugprint", false}, {"errorprint", false}});
        fs::create_directories(resPath("images"));
        savePicture(resPath("images/bg.png"), 30, 20);
        savePicture(resPath("images/ui.png"), 64, 32);
        // Frame indices in "names" count from 1, so "btn_ok" is the second frame. That frame is
        // trimmed: 20 by 30 pixels are stored, placed at 6,1 within a full size of 32 by 32.
        writeRes("images/ui.jsn", R"({"options": {"frames": [{"x": 0, "y": 0, "width": 32, "height": 32},
            {"x": 32, "y": 0, "width": 20, "height": 30, "sourceX": 6, "sourceY": 1, "sourceWidth": 32, "sourceHeight": 32}],
            "sheetContentWidth": 64, "sheetContentHeight": 32}, "names": {"btn_cancel": 1, "btn_ok": 2}})");
    }
    static void savePicture(const fs::path& path, int w, int h) {
        const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888));
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        IMG_SavePNG(s.get(), path.c_str());
    }
    // A log that does not exist reads as an empty text, because the stream then has nothing to
    // deliver.
    std::string debugLog() const {
        std::ifstream in(docPath("debug.log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    platform::Runtime rt{platform::RuntimeOptions{640, 960}};
};

TEST_F(MgrResImages, PlainImagesByTextOrByListWithEmptySheet) {
    platform::Image* a = mgr_res.newImage(ImageRef("images/bg.png"));
    // An empty sheet name in the list means a plain picture, the same as giving the path alone.
    // fromJson returns an optional, which stays empty for a value of another kind such as the
    // number 5.
    platform::Image* b = mgr_res.newImage(*ImageRef::fromJson(Json::parse(R"(["", "images/bg.png"])")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->width(), 30);
    EXPECT_EQ(b->width(), 30);
    EXPECT_EQ(a->parent(), &rt.stage());
    EXPECT_EQ(mgr_res.newImage(ImageRef("images/none.png")), nullptr);
    EXPECT_FALSE(ImageRef::fromJson(Json(5)).has_value());
}

TEST_F(MgrResImages, SheetFramesAreLookedUpByNameAndAMissingOneIsLogged) {
    platform::Image* ok = mgr_res.newImage(ImageRef("images/ui.jsn", "btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->frameIndex(), 2u);
    EXPECT_EQ(ok->width(), 32);  // the full size of a trimmed frame
    EXPECT_EQ(mgr_res.newImage(ImageRef("images/ui.jsn", "btn_none")), nullptr);
    const std::string logged = debugLog();
    EXPECT_NE(logged.find("mgr_res.newImage error  Frame btn_none not found"), std::string::npos) << logged;
}

TEST_F(MgrResImages, SpritesShowTheirFrameAndStartOnlyWhenAskedByText) {
    platform::Sprite* s = mgr_res.newSprite(ImageRef("images/ui.jsn", "btn_ok"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->defaultFrameIndex, 2u);
    EXPECT_EQ(s->frame(), 2u);
    EXPECT_EQ(s->sequence(), "walking");
    // Half a second passes without the frame changing, so a new sprite rests on its named frame
    // until it is told to play.
    rt.advance(500);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 2u);
    EXPECT_EQ(mgr_res.newSprite(ImageRef("images/ui.jsn", "nope")), nullptr);

    platform::SpriteSequence seq{"spin", 1, 2, {}, 200, 0};
    // Playback starts for the text "true" but not for the JSON boolean true, so the type of the
    // argument matters and not just its meaning.
    EXPECT_TRUE(mgr_res.newSpriteSheet(ImageRef("images/ui.jsn", ""), {seq}, {Json("true")})->isPlaying());
    EXPECT_FALSE(mgr_res.newSpriteSheet(ImageRef("images/ui.jsn", ""), {seq}, {Json(true)})->isPlaying());
}

}  // namespace
}  // namespace sluice

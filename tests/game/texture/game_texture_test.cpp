// The board atlas and its frame table, as the build packed them from the board's pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/board/game_texture.h"
#include "game/texture/texture_test_support.h"
#include "platform/display/image_sheet.h"

namespace sluice::game {
namespace {

using namespace texturetest;

// The expected frame names, sorted as the table numbers them. std::string compares bytes, so the
// position in this list plus one is the frame number. The picture water_door is left out because
// it is not part of the atlas.
std::vector<std::string> atlasNames() {
    std::vector<std::string> names = quarterNames();
    for (int i = 1; i <= 5; ++i) {
        names.push_back("bgbrick_" + std::to_string(i));
        names.push_back("tree_" + std::to_string(i));
    }
    for (const std::string& wall : wallNames()) names.push_back(wall);
    names.push_back("water");
    std::sort(names.begin(), names.end());
    return names;
}

// A frame's place in the sheet and, when its border was cut, where the stored part sat in the full
// picture and how large that picture was.
struct FrameRect {
    int x, y, width, height;
    bool trimmed;
    int sourceX, sourceY, sourceWidth, sourceHeight;
};

// The name must be in the table, since the optional index is read without a check. Frame numbers
// start at 1 and the JSON array at 0, hence the - 1.
FrameRect frameOf(const std::string& name) {
    const Json& f = game_texture.getSheet()["frames"].at(static_cast<size_t>(*game_texture.getFrameIndex(name) - 1));
    // The presence of sourceX marks a trimmed frame. Otherwise the source fields stay 0, so an
    // offset of 0 is right for untrimmed frames without a special case.
    FrameRect r{f["x"], f["y"], f["width"], f["height"], f.contains("sourceX"), 0, 0, 0, 0};
    if (r.trimmed) {
        r.sourceX = f["sourceX"];
        r.sourceY = f["sourceY"];
        r.sourceWidth = f["sourceWidth"];
        r.sourceHeight = f["sourceHeight"];
    }
    return r;
}

TEST(GameTexture, NumbersTheBoardPicturesInTheByteOrderOfTheirNames) {
    const std::vector<std::string> names = atlasNames();
    // 13 brick quarters, 5 floors, 5 trees, 29 walls and the water.
    ASSERT_EQ(names.size(), 53u);
    EXPECT_EQ(game_texture.frameCount(), 53);
    EXPECT_EQ(game_texture.getSheet()["frames"].size(), 53u);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(game_texture.getFrameIndex(names[i]), int(i) + 1) << names[i];

    // Written out by hand, so that a mistake in the sorted list above cannot hide. Before
    // wall_bottom come b, 5 floors, the other 12 quarters and 5 trees, 23 in all, which makes it
    // 24.
    EXPECT_EQ(game_texture.getFrameIndex("b"), 1);
    EXPECT_EQ(game_texture.getFrameIndex("bgbrick_1"), 2);
    EXPECT_EQ(game_texture.getFrameIndex("wall_bottom"), 24);
    EXPECT_EQ(game_texture.getFrameIndex("wall_top_c_r"), 52);
    EXPECT_EQ(game_texture.getFrameIndex("water"), 53);
}

TEST(GameTexture, HasNoFrameForOtherNames) {
    // Near misses show that the lookup is exact: another case, a trailing space, a bare prefix,
    // numbers just outside 1 to 5, and names that would sort before the first or after the last
    // entry.
    for (const char* name : {"", "B", "water_door", "water_lt", "tree_6", "bgbrick_0", "wall_top ", "wall", "zzz"}) {
        EXPECT_EQ(game_texture.getFrameIndex(name), std::nullopt) << '"' << name << '"';
    }
}

TEST(GameTexture, FramesLieInsideTheSheetWithoutOverlapping) {
    const Json& sheet = game_texture.getSheet();
    EXPECT_EQ(sheet["sheetContentWidth"], 1024);
    EXPECT_EQ(sheet["sheetContentHeight"], 512);
    std::vector<FrameRect> rects;
    for (const std::string& name : atlasNames()) rects.push_back(frameOf(name));
    for (size_t i = 0; i < rects.size(); ++i) {
        const FrameRect& a = rects[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.width > 0 && a.height > 0 && a.x + a.width <= 1024 && a.y + a.height <= 512)
            << "frame " << i + 1;
        // Starting at i + 1 compares each pair once and never a frame with itself.
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const FrameRect& b = rects[j];
            // Right and bottom edges are exclusive, so neighbours may touch: a frame at x 0 with
            // width 40 and one at x 40 are apart, because 40 <= 40.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "frames " << i + 1 << " and " << j + 1 << " overlap";
        }
    }
}

// Each frame keeps exactly the part of its picture that is not transparent, at the place the
// frame table gives, and the full frame is the picture's size.
TEST(GameTexture, AtlasHoldsEachPictureWithoutItsTransparentBorder) {
    const Picture atlas = Picture::load(buildRes(std::string(GameTexture::SHEET_IMAGE)));
    ASSERT_TRUE(atlas.valid());
    ASSERT_EQ(atlas.width(), 1024);
    ASSERT_EQ(atlas.height(), 512);
    int trimmedFrames = 0;
    for (const std::string& name : atlasNames()) {
        SCOPED_TRACE(name);
        const Picture source = loadTexture(name);
        ASSERT_TRUE(source.valid());
        const Size full = fullSizeOf(name);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        ASSERT_EQ((Size{source.width(), source.height()}), full);
        const FrameRect f = frameOf(name);
        if (f.trimmed) {
            ++trimmedFrames;
            EXPECT_EQ((Size{f.sourceWidth, f.sourceHeight}), full);
            EXPECT_TRUE(f.sourceX >= 0 && f.sourceY >= 0 && f.sourceX + f.width <= full.width &&
                        f.sourceY + f.height <= full.height);
        } else {
            EXPECT_EQ((Size{f.width, f.height}), full);
        }
        int mismatches = 0, cutVisible = 0;
        for (int y = 0; y < full.height; ++y) {
            for (int x = 0; x < full.width; ++x) {
                const Color want = source.at(x, y);
                // From picture to stored part: with sourceX 4, the picture's column 10 is column 6
                // of the frame. Results outside the frame belong to the border that was cut off.
                const int ax = x - f.sourceX, ay = y - f.sourceY;
                if (ax < 0 || ay < 0 || ax >= f.width || ay >= f.height) {
                    // A cut pixel may hold any colour as long as its alpha is 0, because nothing
                    // of it would be seen.
                    cutVisible += want.a != 0 ? 1 : 0;
                    continue;
                }
                const Color got = atlas.at(f.x + ax, f.y + ay);
                // Compared exactly in all four channels, so packing must not blend, scale or
                // premultiply anything.
                mismatches += (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << "pixels that differ from the picture";
        EXPECT_EQ(cutVisible, 0) << "visible pixels cut away";
        // Trimmed as tightly as it can be: the stored part touches each of its four sides.
        if (f.trimmed) {
            const auto visible = [&](int x0, int y0, int x1, int y1) {
                return source.count(x0, y0, x1, y1, [](Color c) { return c.a != 0; }) > 0;
            };
            // Each call looks at a strip one pixel wide along one side. A strip without a visible
            // pixel would mean that the frame could have been cut closer there.
            EXPECT_TRUE(visible(f.sourceX, f.sourceY, f.sourceX + 1, f.sourceY + f.height));
            EXPECT_TRUE(visible(f.sourceX + f.width - 1, f.sourceY, f.sourceX + f.width, f.sourceY + f.height));
            EXPECT_TRUE(visible(f.sourceX, f.sourceY, f.sourceX + f.width, f.sourceY + 1));
            EXPECT_TRUE(visible(f.sourceX, f.sourceY + f.height - 1, f.sourceX + f.width, f.sourceY + f.height));
        }
    }
    // The trees stand in transparent space, so at least they must have been trimmed.
    EXPECT_GE(trimmedFrames, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(frameOf("tree_" + std::to_string(i)).trimmed);
}

TEST(GameTexture, SheetDescriptorHoldsTheSameTable) {
    std::ifstream in(buildRes(std::string(GameTexture::SHEET_DESCRIPTOR)));
    ASSERT_TRUE(in);
    // Parsing with exceptions off gives a discarded value on bad input, which the is_object()
    // check then turns into a plain test failure.
    const Json descriptor = Json::parse(in, nullptr, false);
    ASSERT_TRUE(descriptor.is_object());
    EXPECT_EQ(descriptor["options"], game_texture.getSheet());
    ASSERT_EQ(descriptor["names"].size(), 53u);
    // The size check above is needed as well, because this loop alone would pass over a list with
    // names left out.
    for (const auto& [name, number] : descriptor["names"].items()) EXPECT_EQ(game_texture.getFrameIndex(name), number) << name;
}

TEST(GameTexture, EngineMakesAnImageSheetFromTheTable) {
    const auto sheet = platform::ImageSheet::fromOptions(buildRes(std::string(GameTexture::SHEET_IMAGE)), game_texture.getSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->frameCount(), 53u);
    const platform::SheetFrame* tree = sheet->frame(static_cast<size_t>(*game_texture.getFrameIndex("tree_3")));
    ASSERT_NE(tree, nullptr);
    // tree_3 is stored trimmed, so 60 by 94 can only come from its source size, not from the
    // stored rectangle.
    EXPECT_EQ(tree->fullWidth(), 60);
    EXPECT_EQ(tree->fullHeight(), 94);
    const platform::SheetFrame* wall = sheet->frame(static_cast<size_t>(*game_texture.getFrameIndex("wall_single")));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->fullWidth(), 80);
    EXPECT_EQ(wall->fullHeight(), 80);
}

}  // namespace
}  // namespace sluice::game

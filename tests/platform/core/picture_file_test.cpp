// Picture files: the size read from their headers, and pictures too large to draw, which load
// as missing ones without their pixels ever being decoded.
#include "platform/render/picture_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core_test_support.h"
#include "support/scratch_folder.h"
#include "platform/files/file_areas.h"
#include "platform/render/texture.h"

namespace sluice::platform {
namespace {

using sluice::testing::ScratchFolder;

// Most significant byte first, as PNG stores its numbers: 30000 is 0x7530 and becomes 00 00 75 30.
// Each cast keeps the low eight bits of its shift.
std::string bigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The start of a PNG that claims w by h pixels, followed by bytes that are no picture data.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The explicit lengths matter: these literals hold zero bytes, and a string built without a
    // length would end at the first one. The width lands at byte 16 and the height at byte 20.
    return std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0DIHDR", 8) + bigEndian32(w) + bigEndian32(h) +
           std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0') + std::string(200, '\x55');
}

// A JPEG start: SOI, an APP segment of appBytes, then a baseline frame header of w by h.
std::string jpegHeader(int w, int h, int appBytes) {
    auto be16 = [](int v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };
    std::string out = "\xFF\xD8";
    // A JPEG segment's length counts its own two bytes, hence the + 2. It has to fit 16 bits, so
    // appBytes can be 65533 at most.
    out += "\xFF\xE1" + be16(appBytes + 2) + std::string(static_cast<size_t>(appBytes), 'e');
    out += "\xFF\xFF";  // a fill byte before the next marker
    // A frame header stores the height before the width, so the two go in swapped against the
    // parameter order.
    out += "\xFF\xC0" + be16(17) + "\x08" + be16(h) + be16(w) + std::string(12, '\x01');
    return out;
}

TEST(PictureSize, ComesFromTheHeaderOfPngAndJpegAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<PictureSize> size;
    };
    const std::string png = pngHeader(30000, 20000);
    // The cuts are chosen by offset. Twenty bytes of PNG end right after the width, with no
    // height. The JPEG has 106 bytes before its frame header (2 of SOI, 4 of marker and length,
    // 100 of segment), so 90 bytes end inside the segment.
    const Case cases[] = {
        {"PNG claiming 30000 by 20000", png, PictureSize{30000, 20000}},
        {"PNG cut inside its header", png.substr(0, 20), std::nullopt},
        {"PNG of width 0", pngHeader(0, 10), std::nullopt},
        {"PNG with a side past 31 bits", pngHeader(0x80000000u, 10), std::nullopt},
        {"PNG whose first chunk is not the header", std::string(png).replace(12, 4, "IDAT"), std::nullopt},
        {"JPEG after a large APP segment", jpegHeader(640, 480, 60000), PictureSize{640, 480}},
        {"JPEG claiming 65535 by 65535", jpegHeader(65535, 65535, 10), PictureSize{65535, 65535}},
        {"JPEG cut before its frame header", jpegHeader(640, 480, 100).substr(0, 90), std::nullopt},
        {"JPEG with scan data before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), std::nullopt},
        {"JPEG of height 0", jpegHeader(640, 0, 10), std::nullopt},
        {"BMP", "BM" + std::string(60, '\x10'), std::nullopt},
        {"GIF", "GIF89a" + std::string(20, '\x10'), std::nullopt},
        {"empty", "", std::nullopt},
    };
    ScratchFolder dir{"picture"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is read twice, from memory and from a file, and both must agree. The file name
        // has no extension, so only the contents can tell the format.
        const auto fromBytes = pictureSizeOf(c.bytes);
        ASSERT_EQ(fromBytes.has_value(), c.size.has_value());
        const std::string file = dir.file("picture");
        ASSERT_TRUE(FileAreas::writeFile(file, c.bytes));
        const auto fromFile = readPictureSize(file);
        ASSERT_EQ(fromFile.has_value(), c.size.has_value());
        // Without an expected size both results are empty here, and the comparisons below would
        // dereference them.
        if (!c.size) continue;
        EXPECT_EQ(fromBytes->width, c.size->width);
        EXPECT_EQ(fromBytes->height, c.size->height);
        EXPECT_EQ(fromFile->width, c.size->width);
        EXPECT_EQ(fromFile->height, c.size->height);
    }
    EXPECT_FALSE(readPictureSize(dir.file("absent.png")));
}

TEST(PictureSize, OfRealPicturesIsTheirPixelSize) {
    ScratchFolder dir{"picture"};
    // The sides differ, so a width and height read the wrong way round would show.
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("a.png"), 37, 5, {10, 20, 30, 255}));
    const auto png = readPictureSize(dir.file("a.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 37);
    EXPECT_EQ(png->height, 5);

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 21, 13, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SaveJPG(s, dir.file("b.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    const auto jpeg = readPictureSize(dir.file("b.jpg"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 21);
    EXPECT_EQ(jpeg->height, 13);
    EXPECT_TRUE(Texture::load(dir.file("b.jpg")));
}

// A picture beyond the limit on either side is a missing picture, however small its file.
TEST(PictureLimit, PicturesTooLargeToDrawLoadAsMissing) {
    ScratchFolder dir{"picture"};
    const Color grey{90, 90, 90, 255};
    // Only one side passes the limit, by a single pixel, and the other is 2: each side has to be
    // checked on its own, not the area. edge.png sits exactly on the limit and must still load.
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("wide.png"), MAX_PICTURE_SIDE + 1, 2, grey));
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("tall.png"), 2, MAX_PICTURE_SIDE + 1, grey));
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("edge.png"), MAX_PICTURE_SIDE, 2, grey));
    ASSERT_TRUE(FileAreas::writeFile(dir.file("huge.png"), pngHeader(30000, 30000)));
    // Eight by eight is far below any limit, so the BMP is refused for its format and not for its
    // size.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SaveBMP(s, dir.file("small.bmp").c_str()), 0);
    SDL_FreeSurface(s);

    EXPECT_FALSE(Texture::load(dir.file("wide.png")));
    EXPECT_FALSE(Texture::load(dir.file("tall.png")));
    EXPECT_FALSE(Texture::load(dir.file("huge.png")));
    EXPECT_FALSE(Texture::load(dir.file("small.bmp"))) << "only PNG and JPEG have a size to check first";
    const auto edge = Texture::load(dir.file("edge.png"));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->width(), MAX_PICTURE_SIDE);

    // A tighter limit of the caller's own.
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("icon.png"), 512, 512, grey));
    ASSERT_TRUE(coretest::writeSolidPicture(dir.file("big_icon.png"), 513, 100, grey));
    // The limit itself is allowed: 512 passes at 512, while 513 fails although the other side is
    // only 100.
    EXPECT_TRUE(pictureDecodes(dir.file("icon.png"), 512));
    EXPECT_FALSE(pictureDecodes(dir.file("big_icon.png"), 512));
    // With a limit of 100000 the declared 30000 by 30000 gets past the size check, so the refusal
    // has to come from decoding.
    EXPECT_FALSE(pictureDecodes(dir.file("huge.png"), 100000)) << "declared, but no pixels behind it";
}

}  // namespace
}  // namespace sluice::platform

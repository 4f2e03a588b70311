/*
 * Writes text font descriptors and page pictures into a scratch folder, loads them through
 * BitmapFont, and checks the resulting layout numbers, drawn pixels and error messages. The glyph
 * rectangles in the descriptor and the blocks painted by the fixture describe the same areas, so
 * they have to change together. Drawing is checked by rendering a stage offscreen, saving it as
 * PNG and reading single pixels back. The later tests cover what the parser tolerates, which page
 * paths it accepts, and how the registry keeps fonts by name.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/bmfont/bitmap_font.h"
#include "platform/bmfont/bitmap_fonts.h"
#include "platform/bmfont/bitmap_text.h"
#include "platform/core/sdl_handles.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/runtime/runtime.h"
#include "support/scratch_folder.h"

namespace sluice::platform {
namespace {

namespace fs = std::filesystem;

// A page of 64 by 32 with four glyph blocks: A red, B green, é blue, ? white.
constexpr const char* kFont =
    "info face=\"Tiny Blocks\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"glyphs.png\"\n"
    "chars count=4\n"
    "char id=65   x=0  y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66   x=10 y=0 width=8  height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=233  x=18 y=0 width=10 height=14 xoffset=0 yoffset=0 xadvance=11 page=0 chnl=15\n"
    "char id=32   x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=6  page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Matches the white block at x 28 of the painted page. It is kept apart from kFont so that tests
// can have a font with or without a fallback glyph.
constexpr const char* kQuestionGlyph = "char id=63 x=28 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0\n";

// Each test gets its own scratch folder holding glyphs.png, the page that kFont names; the
// descriptors are written by the tests themselves.
class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = scratch_.path();
        writePage("glyphs.png", 64, 32);
    }

    // Paints opaque blocks on a transparent page, at the x, y, width and height the char lines
    // give. The page must be at least 36 by 14 to hold them all. The parent folder is created
    // first because a name may include a subfolder. A failed ASSERT leaves only this helper, not
    // the calling test.
    void writePage(const std::string& name, int w, int h) {
        const sluice::platform::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(s);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        const SDL_Rect a{0, 0, 10, 12}, b{10, 0, 8, 12}, e{18, 0, 10, 14}, q{28, 0, 8, 12};
        SDL_FillRect(s.get(), &a, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s.get(), &b, SDL_MapRGBA(s->format, 0, 255, 0, 255));
        SDL_FillRect(s.get(), &e, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        SDL_FillRect(s.get(), &q, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        fs::create_directories((dir_ / name).parent_path());
        ASSERT_EQ(IMG_SavePNG(s.get(), (dir_ / name).string().c_str()), 0) << IMG_GetError();
    }
    std::string write(const std::string& name, const std::string& content) {
        // Binary mode keeps line endings and odd bytes exactly as given, which the CRLF and
        // malformed cases depend on. The temporary stream closes at the end of its statement, so
        // the file is complete before the path is returned.
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    // Reuses one file name, so each call overwrites the previous descriptor. The malformed cases
    // look for that name, font.fnt, in the error text.
    std::shared_ptr<BitmapFont> loadFont(const std::string& content, std::string& error) {
        return BitmapFont::load(write("font.fnt", content), error);
    }
    // For descriptors expected to load. A failure is reported here with the parser's message but
    // null is still returned, so callers that use the font assert on it.
    std::shared_ptr<BitmapFont> loadFont(const std::string& content) {
        std::string error;
        auto font = loadFont(content, error);
        EXPECT_TRUE(font) << error;
        return font;
    }

    sluice::testing::ScratchFolder scratch_{"bmfont"};
    fs::path dir_;
};

TEST_F(BitmapFontTest, LayoutHonoursOffsetsAdvancesKerningAndLines) {
    auto font = loadFont(kFont);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), "Tiny Blocks");
    EXPECT_EQ(font->lineHeight(), 16);
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    // A kerning pair is ordered: the entry for A then B says nothing about B then A.
    EXPECT_EQ(font->kerning('B', 'A'), 0);

    // A advances 12, the pair A-B pulls B back by 2, B advances 10.
    BitmapTextLayout ab = font->layout("AB");
    ASSERT_EQ(ab.glyphs.size(), 2u);
    // A glyph's x and y are those of its quad, offsets included: A starts at pen 0 and its xoffset
    // of 1 puts it at 1.
    EXPECT_DOUBLE_EQ(ab.glyphs[0].x, 1);
    EXPECT_DOUBLE_EQ(ab.glyphs[0].y, 2);
    EXPECT_DOUBLE_EQ(ab.glyphs[1].x, 10);
    // Width adds up advances and kerning, 12 - 2 + 10 = 20, and is not the right edge of the last
    // quad, which is 10 + 8 = 18.
    EXPECT_DOUBLE_EQ(ab.width, 20);
    EXPECT_DOUBLE_EQ(ab.height, 16);

    struct Case {
        const char* text;
        double width, height;
        size_t glyphs;
    };
    // Width is that of the widest line and height is 16 per line, so empty text still has one
    // line. "A B" is 12 + 6 + 10 = 28, where kerning across the blank would give 26. In "AxB\xFF"
    // the dropped x does not separate its neighbours: the A-B pair still applies and gives 20. The
    // carriage return in "A\r\nB" adds neither width nor a glyph.
    const Case cases[] = {
        {"", 0, 16, 0},
        {"A B", 28, 16, 2},           // a blank has no quad, only an advance; no pair across it
        {"AB\nA", 20, 32, 3},
        {"A\n\nA", 12, 48, 2},
        {"\xC3\xA9", 11, 16, 1},      // é decoded from UTF-8
        {"AxB\xFF", 20, 16, 2},       // unknown and malformed characters are left out
        {"\xC3" "A", 12, 16, 1},      // a broken sequence does not take the letter after it
        {"A\r\nB", 12, 32, 2},
    };
    for (const Case& c : cases) {
        const BitmapTextLayout l = font->layout(c.text);
        EXPECT_DOUBLE_EQ(l.width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(l.height, c.height) << c.text;
        EXPECT_EQ(l.glyphs.size(), c.glyphs) << c.text;
    }

    // Lines line up within the widest: "A" is 12 wide against 20.
    EXPECT_DOUBLE_EQ(font->layout("AB\nA", TextAlign::Center).glyphs[2].x, 4 + 1);
    // The second line is 20 - 12 = 8 short of the widest, and right alignment moves it by all of
    // that; A's xoffset adds the 1.
    EXPECT_DOUBLE_EQ(font->layout("AB\nA", TextAlign::Right).glyphs[2].x, 8 + 1);
    EXPECT_DOUBLE_EQ(font->layout("AB\nA", TextAlign::Right).glyphs[2].y, 16 + 2);
}

TEST_F(BitmapFontTest, UnknownCharactersUseTheQuestionMarkWhenTheFontHasOne) {
    std::string withQuestion = kFont;
    // Replaces the 13 characters of the old count. The declared number must agree with the char
    // lines, or the load fails before the fallback can be tested.
    withQuestion.replace(withQuestion.find("chars count=4"), 13, "chars count=5");
    withQuestion += kQuestionGlyph;
    auto font = loadFont(withQuestion);
    ASSERT_TRUE(font);
    const BitmapTextLayout l = font->layout("AxB");
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[1].glyph->id, U'?');
    // The question mark takes part in the layout like any glyph, so A and B are no longer
    // neighbours and the -2 does not apply: 31, not 20.
    EXPECT_DOUBLE_EQ(l.width, 12 + 9 + 10);
}

TEST_F(BitmapFontTest, BitmapTextIsCentredAndDrawsEachGlyphFromItsPage) {
    auto font = loadFont(kFont);
    ASSERT_TRUE(font);
    Runtime rt(RuntimeOptions{64, 64});
    BitmapText* text = newBitmapText(rt.stage(), font, "AB");
    ASSERT_TRUE(text);
    // The position is the centre of the text box, so a box of 20 by 16 at (32, 32) reaches 10 to
    // each side and 8 up and down.
    text->x = 32;
    text->y = 32;
    EXPECT_DOUBLE_EQ(text->contentWidth(), 20);
    EXPECT_DOUBLE_EQ(text->contentHeight(), 16);
    EXPECT_EQ(text->displayText(), "AB");

    auto renderer = Renderer::createOffscreen(64, 64);
    ASSERT_TRUE(renderer);
    renderer->render(rt);
    const std::string path = (dir_ / "shot.png").string();
    ASSERT_TRUE(renderer->savePNG(path));
    auto shot = Texture::load(path);
    ASSERT_TRUE(shot);
    // Captures shot by reference, so it reads the second picture once shot is reassigned. The
    // pitch is in bytes, hence the row is found through a byte pointer before it is read as 32-bit
    // pixels. Alpha is fixed at 255, so only the colour channels are compared.
    auto pixel = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(shot->surface()->pixels) + y * shot->surface()->pitch;
        Uint8 r, g, b, a;
        SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], shot->surface()->format, &r, &g, &b, &a);
        return Color{r, g, b, 255};
    };
    // The box spans x 22..42 and y 24..40; A's quad is at (23, 26), B's at (32, 26).
    EXPECT_EQ(pixel(27, 30), (Color{255, 0, 0, 255}));
    EXPECT_EQ(pixel(36, 30), (Color{0, 255, 0, 255}));
    EXPECT_EQ(pixel(22, 30), (Color{0, 0, 0, 255}));  // left of A's xoffset
    EXPECT_EQ(pixel(27, 25), (Color{0, 0, 0, 255}));  // above A's yoffset
    // Still inside the box, which ends at 42 by B's advance, but B's quad is 8 wide and ends at
    // 40.
    EXPECT_EQ(pixel(41, 30), (Color{0, 0, 0, 255}));  // past B's quad

    text->setText("B");
    EXPECT_DOUBLE_EQ(text->contentWidth(), 10);
    renderer->render(rt);
    const std::string path2 = (dir_ / "shot2.png").string();
    ASSERT_TRUE(renderer->savePNG(path2));
    shot = Texture::load(path2);
    ASSERT_TRUE(shot);
    EXPECT_EQ(pixel(30, 30), (Color{0, 255, 0, 255}));  // B alone, box 27..37
    // This point was green in the first picture, where B covered 32..40. Now B covers 27..35, so
    // black here shows that the new text was centred again and the old one is gone.
    EXPECT_EQ(pixel(38, 30), (Color{0, 0, 0, 255}));
}

TEST_F(BitmapFontTest, MalformedDescriptorsGiveAMessageAndNoFont) {
    // Common, page and glyph together make a small valid descriptor without any count lines. Most
    // cases alter or drop one part of it, so the expected message can be traced to that change.
    const std::string common = "common lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"glyphs.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0\n";
    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"", "no common line"},
        {"info face=\"x\"\n" + page + glyph, "no common line"},
        {"BMF\x03\x01\x02", "binary"},
        {common + common + page + glyph, "second common line"},
        {"common lineHeight=0 base=13 scaleW=64 scaleH=32 pages=1\n" + page + glyph, "lineHeight"},
        {"common lineHeight=16 base=13 scaleW=99999 scaleH=32 pages=1\n" + page + glyph, "page size"},
        {"common lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1000\n" + page + glyph, "pages must be"},
        {common + page + "char id=65 x=1a y=0 width=10 height=12 xadvance=12\n", "line 3: \"x\" is not a whole number: \"1a\""},
        {common + page + "char id=65 x= y=0 width=10 height=12 xadvance=12\n", "\"x\" is not a whole number"},
        {common + page + "char id=65 x=0 y=0 width=10 height=12 xadvance=99999999999999999999999\n", "out of range"},
        {common + page + "char id=65 x=0 y=0 width=10 height=12\n", "no \"xadvance\""},
        {common + page + "char id=65 x=60 y=0 width=10 height=12 xadvance=12\n", "line 3: character 65 lies outside its page"},
        {common + page + "char id=65 x=0 y=0 width=-3 height=12 xadvance=12\n", "negative size"},
        {common + page + "char id=65 x=0 y=0 width=10 height=12 xadvance=12 page=1\n", "on page 1 of 1"},
        {common + page + "char id=-5 x=0 y=0 width=1 height=1 xadvance=1\n", "not a character code"},
        {common + page + glyph + glyph, "defined twice"},
        {common + page + "chars count=100000\n" + glyph, "count 100000 is outside"},
        {common + page + "chars count=3\n" + glyph, "declares 3 characters but defines 1"},
        {common + page + glyph + "kernings count=2\nkerning first=65 second=66 amount=-1\n", "declares 2 kerning pairs"},
        {common + page, "defines no characters"},
        {common + glyph, "page 0 has no page line"},
        {common + page + page + glyph, "defined twice"},
        {common + "page id=1 file=\"a.png\"\n" + glyph, "outside the 1 pages"},
        {common + "page id=0 file=\"../glyphs.png\"\n" + glyph, "outside the font's folder"},
        {common + "page id=0 file=\"/etc/glyphs.png\"\n" + glyph, "outside the font's folder"},
        {common + "page id=0 file=\"sub/../../glyphs.png\"\n" + glyph, "outside the font's folder"},
        {common + "page id=0 file=\"..\\\\glyphs.png\"\n" + glyph, "outside the font's folder"},
        {common + "page id=0 file=\"glyphs.png\n" + glyph, "unterminated"},
        {common + "page id=0 file=\"missing.png\"\n" + glyph, "page 0 \"missing.png\" cannot be loaded"},
        {common + "page id 0\n" + glyph, "expected key=value"},
        // The descriptor claims a bigger page than the picture has.
        {"common lineHeight=16 base=13 scaleW=128 scaleH=32 pages=1\n" + page +
             "char id=65 x=70 y=0 width=10 height=12 xadvance=12\n",
         "outside its page picture of 64 by 32"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto font = loadFont(c.source, error);
        EXPECT_FALSE(font) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos) << "error: " << error << "\nsource: " << c.source;
        // Whatever the fault, the error also names the file, so a message can be traced to its
        // descriptor.
        EXPECT_NE(error.find("font.fnt"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(BitmapFont::load((dir_ / "absent.fnt").string(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(BitmapFontTest, TolerantOfLineEndingsOrderAndUnknownRecords) {
    std::string crlf;
    // Puts a carriage return before each newline, turning the descriptor into one with CRLF
    // endings; the load below also puts a UTF-8 byte order mark in front.
    for (const char c : std::string(kFont)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_TRUE(loadFont("\xEF\xBB\xBF" + crlf));
    // A page in a subfolder, declared before the common line, and records of newer tools.
    writePage("pages/p0.png", 64, 32);
    // Also leaves out the chars count, the x and y offsets and the final newline, all of which the
    // parser accepts. With the page line first, its id can be checked against the page count only
    // after the common line is read.
    EXPECT_TRUE(loadFont("page id=0 file=\"pages/p0.png\"\n\n"
                         "common lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1\n"
                         "future thing=\"a b\" other=1\n"
                         "char id=65 x=0 y=0 width=10 height=12 xadvance=12 extra=7"));
}

// Needs no fixture: none of these files exist, so the answer comes from the path's text alone.
TEST(BitmapFontPagePath, StaysInsideTheFontsFolder) {
    for (const char* ok : {"a.png", "sub/a.png", "a..b.png", "./a.png"}) EXPECT_TRUE(isContainedPagePath(ok)) << ok;
    // A ".." component is refused even where the path would end up inside the folder, as in
    // "a/../b.png", while dots within a name, as in "a..b.png", are fine. Backslashes, drive
    // letters, empty components and control characters are refused too.
    for (const char* bad : {"", "/a.png", "\\a.png", "..", "../a.png", "a/../b.png", "a\\..\\b.png", "C:a.png",
                            "sub/", "a//b.png", "a\tb.png"}) {
        EXPECT_FALSE(isContainedPagePath(bad)) << bad;
    }
}

TEST_F(BitmapFontTest, TheRegistryLoadsEachNameOnce) {
    BitmapFonts fonts;
    const std::string path = write("score.fnt", kFont);
    ASSERT_TRUE(fonts.registerFont("score", path)) << fonts.lastError();
    auto first = fonts.find("score");
    ASSERT_TRUE(first);
    // Asked again, even with another file, the name keeps its font.
    EXPECT_TRUE(fonts.registerFont("score", (dir_ / "nothing.fnt").string()));
    // The same pointer shows that the second registration neither reloaded nor replaced the font;
    // its file does not even exist, yet the call succeeded.
    EXPECT_EQ(fonts.find("score"), first);
    EXPECT_EQ(fonts.find("other"), nullptr);

    // A failed load sets lastError and stores nothing under the name, so a later find gives null
    // and the name stays open.
    EXPECT_FALSE(fonts.registerFont("broken", write("broken.fnt", "info face=x\n")));
    EXPECT_NE(fonts.lastError().find("broken.fnt"), std::string::npos);
    EXPECT_NE(fonts.lastError().find("no common line"), std::string::npos);
    EXPECT_EQ(fonts.find("broken"), nullptr);
    // A failed name may be registered once its file is mended.
    write("broken.fnt", kFont);
    EXPECT_TRUE(fonts.registerFont("broken", (dir_ / "broken.fnt").string()));

    Group parent;
    // The new text is added to the parent, as the child count shows. The parent is declared after
    // the registry and so is destroyed before it.
    BitmapText* t = fonts.newText(parent, "score", "A");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "A");
    EXPECT_EQ(parent.numChildren(), 1u);
    // An unknown name gives null and leaves the parent's children as they were.
    EXPECT_EQ(fonts.newText(parent, "other", "A"), nullptr);
    EXPECT_EQ(parent.numChildren(), 1u);
}

}  // namespace
}  // namespace sluice::platform

// BMFont text files, as the layout loader registers them: parsed, their pages loaded from the
// font's folder (where the test fixture test_digits.png lies), and texts laid out in every alignment
// and drawn.

#include <cstdio>
#include <cstdlib>

#include "platform/bmfont/bitmap_fonts.h"
#include "platform/bmfont/bitmap_text.h"
#include "platform/runtime/runtime.h"
#include "support/fuzz_home.h"

using namespace sluice;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto& home = fuzz::FuzzHome::instance();
    home.linkTestResources({"fonts/test_digits.png"});
    home.keepPictures({"fonts"});
    home.runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& home = fuzz::FuzzHome::instance();
    const std::string path = home.res("fonts/fuzz.fnt").string();
    fuzz::FuzzHome::write(path, fuzz::bytesOf(data, size));

    auto& fonts = platform::BitmapFonts::instance();
    fonts.clear();
    if (fonts.registerFont("fuzz", path)) {
        platform::Runtime& rt = home.runtime();
        platform::BitmapText* text = fonts.newText(rt.stage(), "fuzz", "0123\n45 6789?\xC3\xA9\xFF\n\n");
        if (text) {
            for (const auto align : {platform::TextAlign::Left, platform::TextAlign::Center, platform::TextAlign::Right}) {
                text->setAlign(align);
                (void)text->localBounds();
                home.render();
            }
            text->setText("");
            text->setText(std::string(300, '8'));
            home.render();
            text->removeSelf();
        }
    } else if (fonts.lastError().empty()) {
        std::fprintf(stderr, "bmfont_fuzz: a font that was refused gives no reason\n");
        std::abort();
    }
    return 0;
}

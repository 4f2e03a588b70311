// Builders of the plain shapes: groups, filled rectangles and nine-slice panels.

#include <algorithm>
#include <cmath>

#include "common/data/mgr_res.h"
#include "common/tui/tui_build.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"

namespace sluice::tui {
namespace {

// One of the nine pieces, as a rectangle in whole image pixels measured from the top left.
struct SliceCut {
    int x, y, w, h;
};

}  // namespace

platform::DisplayObject* buildGroup(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    LayoutBox box;
    // The box serves only to refuse a bad size before the group is added; assembletObj stores the
    // size and does the layout.
    if (!nodeBox(spec, box)) return nullptr;
    auto* group = into.add<platform::Group>();
    attachLayoutInfo(*group).tui_type = "group";
    assembletObj(*group, spec, ctx);
    return group;
}

platform::DisplayObject* buildRect(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    platform::Color color;
    // Colour and size are both checked before the rectangle is added, so a refused node leaves no
    // shape behind.
    if (!spec.fields.require("color") || !spec.fields.color("color", color)) return nullptr;
    LayoutBox box;
    if (!nodeBox(spec, box)) return nullptr;
    auto* rect = into.add<platform::Rect>(box.width, box.height);
    rect->color = color;
    attachLayoutInfo(*rect).tui_type = "rect";
    assembletObj(*rect, spec, ctx);
    return rect;
}

// Cuts the image into a 3 by 3 grid and places the pieces round the group's origin: corners keep
// their size, edges stretch one way and the middle both ways. Everything is validated, and the
// sheet created, before the panel is added.
platform::DisplayObject* buildScale9(NodeSpec& spec, platform::Group& into, BuildContext& ctx) {
    NodeFields& f = spec.fields;
    std::vector<double> imageSize;
    double L = 0, R = 0, T = 0, B = 0;
    if (!f.require("image") || !f.require("imagesize") || !f.numbers("imagesize", 2, imageSize)) return nullptr;
    for (const char* key : {"insetleft", "insetright", "insettop", "insetbottom"}) {
        if (!f.require(key)) return nullptr;
    }
    if (!f.number("insetleft", L) || !f.number("insetright", R) || !f.number("insettop", T) ||
        !f.number("insetbottom", B)) {
        return nullptr;
    }
    const auto ref = ImageRef::fromJson(*f.get("image"));
    if (!ref) return invalid(spec, "field \"image\" must be an image reference");
    // A side of at least 1 is still at least 1 after rounding down, and the upper limit keeps the
    // conversion to int in range.
    if (imageSize[0] < 1 || imageSize[1] < 1 || imageSize[0] > kMaxLayoutBoxSide || imageSize[1] > kMaxLayoutBoxSide) {
        return invalid(spec, "field \"imagesize\" must give a positive size");
    }
    const int iw = static_cast<int>(std::floor(imageSize[0]));
    const int ih = static_cast<int>(std::floor(imageSize[1]));
    if (L < 0 || R < 0 || T < 0 || B < 0) return invalid(spec, "insets must not be negative");
    // An inset of 0 stands for a third of the image: 90 pixels wide gives 30. Other insets are
    // rounded down to whole pixels.
    L = L == 0 ? std::floor(iw / 3.0) : std::floor(L);
    R = R == 0 ? std::floor(iw / 3.0) : std::floor(R);
    T = T == 0 ? std::floor(ih / 3.0) : std::floor(T);
    B = B == 0 ? std::floor(ih / 3.0) : std::floor(B);
    // At least one pixel must remain between opposite insets, so the middle pieces have a positive
    // size. This also keeps each inset below the image side before the conversion to int.
    if (L + R >= iw || T + B >= ih) return invalid(spec, "the insets leave no middle of the image");
    const int l = static_cast<int>(L), r = static_cast<int>(R), t = static_cast<int>(T), b = static_cast<int>(B);

    LayoutBox box;
    if (!nodeBox(spec, box)) return nullptr;
    // Listed row by row, so piece i is in column i % 3 and row i / 3. For a 90 by 60 image with
    // insets 30, 30, 20 and 20 the middle is {30, 20, 30, 20}.
    const SliceCut cuts[9] = {
        {0, 0, l, t},           {l, 0, iw - l - r, t},           {iw - r, 0, r, t},
        {0, t, l, ih - t - b},  {l, t, iw - l - r, ih - t - b},  {iw - r, t, r, ih - t - b},
        {0, ih - b, l, b},      {l, ih - b, iw - l - r, b},      {iw - r, ih - b, r, b},
    };
    std::vector<platform::SheetFrame> frames;
    for (const auto& c : cuts) frames.push_back(platform::SheetFrame{c.x, c.y, c.w, c.h});
    auto sheet = platform::ImageSheet::create(mgr_res.pathOf(ref->name).string(), std::move(frames));
    if (!sheet) return invalid(spec, "image \"" + ref->name + "\" is missing or smaller than its imagesize");

    const double W = box.width, H = box.height;
    // A panel smaller than its borders keeps its corners and squeezes the rest to nothing.
    const double midW = std::max(0.0, W - l - r), midH = std::max(0.0, H - t - b);
    // Centres of the columns, measured from the middle of the panel. With W = 200, l = 30 and r =
    // 50 they are -85, -10 and 75, for widths of 30, 120 and 50, so the pieces meet without a gap.
    // The rows work the same way.
    const double colX[3] = {(l - W) / 2, (l - r) / 2.0, (W - r) / 2};
    const double rowY[3] = {(t - H) / 2, (t - b) / 2.0, (H - b) / 2};
    const double colW[3] = {static_cast<double>(l), midW, static_cast<double>(r)};
    const double rowH[3] = {static_cast<double>(t), midH, static_cast<double>(b)};

    auto* panel = into.add<platform::Group>();
    LayoutInfo& info = attachLayoutInfo(*panel);
    info.tui_type = "scale9sprite";
    for (size_t i = 0; i < 9; ++i) {
        // Frames are counted from 1, hence i + 1.
        platform::Image* image = platform::newImage(*panel, sheet, i + 1);
        // A piece that cannot be made leaves its slot unset while the others are still placed.
        if (!image) continue;
        image->setWidth(colW[i % 3]);
        image->setHeight(rowH[i / 3]);
        image->x = colX[i % 3];
        image->y = rowY[i / 3];
        image->source = ref->name;
        // The slot numbers follow the cuts, so info.slices[4] is the middle piece.
        info.slices[i] = std::static_pointer_cast<platform::Image>(image->shared_from_this());
    }
    assembletObj(*panel, spec, ctx);
    return panel;
}

}  // namespace sluice::tui

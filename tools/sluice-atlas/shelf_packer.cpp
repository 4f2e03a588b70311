/*
 * Sorts indexes instead of the sizes themselves, so each rectangle can be stored at its size's
 * place in the input. As heights only fall along that order, a shelf as high as its first slot can
 * take any later one, and width decides. A single size that is empty, too wide or left without a
 * shelf makes the whole result nothing.
 */
#include "shelf_packer.h"

#include <algorithm>
#include <numeric>

namespace sluice::atlas {

std::optional<std::vector<Rect>> packShelves(const std::vector<PackSize>& sizes, int sheetWidth, int sheetHeight,
                                             int padding) {
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so equal sizes keep their input order and the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });

    // Every slot is its frame plus the padding, so neighbouring frames lie padding apart.
    const int lead = padding / 2;
    std::vector<Shelf> shelves;
    std::vector<Rect> placed(sizes.size());
    for (size_t i : order) {
        const int slotW = sizes[i].width + padding;
        const int slotH = sizes[i].height + padding;
        if (sizes[i].width <= 0 || sizes[i].height <= 0 || slotW > sheetWidth) return std::nullopt;
        auto shelf = std::find_if(shelves.begin(), shelves.end(), [&](const Shelf& s) {
            return s.height >= slotH && s.used + slotW <= sheetWidth;
        });
        if (shelf == shelves.end()) {
            const int y = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
            if (y + slotH > sheetHeight) return std::nullopt;
            shelves.push_back(Shelf{y, slotH, 0});
            shelf = shelves.end() - 1;
        }
        // With padding 2, a first frame 10 wide gets x 1 and uses 12; the next gets x 13, 2 pixels
        // after the first ends.
        placed[i] = Rect{shelf->used + lead, shelf->y + lead, sizes[i].width, sizes[i].height};
        shelf->used += slotW;
    }
    return placed;
}

}  // namespace sluice::atlas
